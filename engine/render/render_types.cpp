/*
 * Connects the rendering classes to the type, asset loader and animation registries, so that data
 * can refer to them by name or file extension. Sprite files go through one loader function, which
 * shares decoded textures through the world's resource store when there is one. Animated colour
 * channels go through small setters that each change one component of a sprite renderer's colour.
 */
#include "engine/render/render_types.hpp"

#include <filesystem>

#include "engine/anim/anim_property_registry.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_loader.hpp"
#include "engine/render/sprite_mask.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

namespace {

// Without a world, or in a world that has no resource store, the sprite is loaded with an empty
// root and no texture source, so nothing is shared through a store.
std::shared_ptr<Asset> LoadSpriteFile(const AssetFile& file, std::string& error) {
  ResourceStore* store = file.world ? file.world->FindService<ResourceStore>() : nullptr;
  if (!store) return SpriteLoader::LoadFile(file.filePath, {}, &error, file.Name());
  // The lambda below holds this local by reference, so it may be called only until this function
  // returns.
  const std::filesystem::path root = store->ContentRoot();
  // The sprites cut from one picture (a level's sheet) share its texture: it is decoded once.
  SpriteLoader::TextureSource textures = [store, &root](const std::string& texturePath, std::string& why) {
    const std::string png = texturePath + ".png";
    // The key is the path relative to the content root with its extension, so sprites naming the
    // same picture ask for the same entry; the disk path is built only inside the loader.
    std::shared_ptr<Asset> shared = store->Shared(
        png, [&](std::string& e) -> std::shared_ptr<Asset> { return Texture::LoadPng(root / png, &e); }, why);
    // Gives null when the entry under this key is not a texture.
    return std::dynamic_pointer_cast<Texture>(shared);
  };
  return SpriteLoader::LoadFile(file.filePath, root, &error, file.Name(), textures);
}

// Reads the whole colour, replaces one component and writes it back, so the channels can be
// animated separately: setting channel 3 to 0.5 changes alpha and keeps the current red, green and
// blue. The value is not clamped here.
template <int Channel>
void SetColorChannel(SpriteRenderer& r, float v) {
  Color c = r.GetColor();
  float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
  *channels[Channel] = v;
  r.SetColor(c);
}

}  // namespace

void RegisterRenderTypes() {
  TypeRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer");
  TypeRegistry::RegisterComponent<SpriteMask>("SpriteMask");
  TypeRegistry::RegisterComponent<Camera>("Camera");
  TypeRegistry::RegisterComponent<ParticleSystem>("ParticleSystem");
  TypeRegistry::RegisterComponent<MeshFilter>("MeshFilter");
  TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
  TypeRegistry::RegisterDataAsset<Mesh>("Mesh");
  TypeRegistry::RegisterDataAsset<Material>("Material");
  TypeRegistry::RegisterAssetLoader<Sprite>(".sprite", LoadSpriteFile);
  TypeRegistry::RegisterAssetLoader<Sprite>(".png", LoadSpriteFile);
  // The template argument is the position in the setter's r, g, b, a array and must match the
  // channel in the property name.
  AnimPropertyRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer", "color.r", &SetColorChannel<0>);
  AnimPropertyRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer", "color.g", &SetColorChannel<1>);
  AnimPropertyRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer", "color.b", &SetColorChannel<2>);
  AnimPropertyRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer", "color.a", &SetColorChannel<3>);
}

}  // namespace engine
