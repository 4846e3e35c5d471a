// Registration of the physics, animation and audio types with the type registry.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/anim/anim_types.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_types.hpp"

using namespace engine;

// Registers the three groups of types, then looks them up by the names that data files would use.
TEST(MotionTypes, ComponentsAndAssetsAreKnownByName) {
  RegisterPhysicsTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
  RegisterPhysicsTypes();  // again: no change
  for (const char* name : {"BoxCollider", "BoxCollider2D", "CircleCollider2D", "PolygonCollider2D", "ClipAnimator",
                           "AudioSource"}) {
    SCOPED_TRACE(name);
    const ComponentType* type = TypeRegistry::FindComponent(name);
    // ASSERT protects the dereference below; it also ends the test at the first unknown name.
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->create(), nullptr);
  }
  // A name alone could lead to the wrong class, so one entry is compared by its C++ type.
  EXPECT_EQ(TypeRegistry::FindComponent("BoxCollider")->type, std::type_index(typeid(BoxCollider)));
  ASSERT_NE(TypeRegistry::FindDataAsset("AnimationClip"), nullptr);
  ASSERT_NE(TypeRegistry::FindLoader(".wav"), nullptr);
}

TEST(MotionTypes, TheWavLoaderReportsBrokenFiles) {
  // Registers the loader itself, so the test does not depend on the one above having run.
  RegisterAudioTypes();
  auto path = std::filesystem::temp_directory_path() / "motion_types_broken.wav";
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the loader opens the file.
  std::ofstream(path.string()) << "not a sound";
  AssetFile file{"Sounds/broken", path.string(), ".wav", nullptr};
  std::string error;
  EXPECT_EQ(TypeRegistry::FindLoader(".wav")->load(file, error), nullptr);
  // The message is built from the asset name and extension, not from the temporary path.
  EXPECT_EQ(error, "Sounds/broken.wav: not a RIFF/WAVE file");
  std::filesystem::remove(path);
}

