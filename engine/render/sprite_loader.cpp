/*
 * Builds sprites from image files and from JSON descriptions, reporting the first problem as text
 * and a null result. LoadFile picks the route by extension: an image becomes a whole-texture
 * sprite, while a description is read, checked for depth, parsed and handed to FromJson. FromJson
 * validates the settings common to both kinds, then either paints a shape or obtains a texture and
 * cuts a rectangle from it. The border comes last in both branches, because it is fitted to the
 * finished sprite's rectangle. Unknown keys and oversized borders are logged without failing the
 * load.
 */
#include "engine/render/sprite_loader.hpp"

#include <optional>
#include <set>

#include "engine/assets/json.hpp"
#include "engine/assets/json_numbers.hpp"
#include "engine/assets/resource_store.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"

namespace engine {

namespace {

// Callers may pass a null pointer when they don't want the message.
void Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n);

// "border": [left, bottom, right, top] in texels; one that does not fit is clamped (logged).
bool ApplyBorder(const nlohmann::json& d, Sprite& sprite, const std::string& source, std::string* error) {
  // Keys are tested with contains before each lookup, since indexing a const JSON object with an
  // absent key is undefined.
  if (!d.contains("border")) return true;
  float b[4];
  if (!ReadFloats(d["border"], b, 4)) {
    Fail(error, source + ": sprite key \"border\" must be [left, bottom, right, top]");
    return false;
  }
  // The result is ignored on purpose of the rule that a clamped border is still usable; only a
  // malformed one fails the load.
  sprite.SetBorder(Vector4(b[0], b[1], b[2], b[3]), source);
  return true;
}

bool ReadColor(const nlohmann::json& j, Color& out) {
  if (j.is_string()) {
    auto c = Color::FromHtml(j.get<std::string>());
    if (!c) return false;
    out = *c;
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so a three-element array such as [1, 0, 0] gives an opaque colour.
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
      std::optional<float> f = JsonNumbers::Float(j[i]);
      if (!f) return false;
      v[i] = *f;
    }
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  return false;
}

// The length must match exactly. When a later element is bad, the earlier ones have already been
// written to out, so callers must not use the buffer after false.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    std::optional<float> f = JsonNumbers::Float(j[i]);
    if (!f) return false;
    out[i] = *f;
  }
  return true;
}

}  // namespace

std::shared_ptr<Sprite> SpriteLoader::FromJson(const nlohmann::json& d, const std::filesystem::path& contentRoot,
                                               const std::string& source, std::string* error, const TextureSource& textures) {
  // Returns a plain nullptr, which converts to the empty sprite pointer, so each check can report
  // and leave in one statement.
  auto bad = [&](const std::string& key, const std::string& what) {
    Fail(error, source + ": sprite key \"" + key + "\" " + what);
    return nullptr;
  };
  if (!d.is_object()) {
    Fail(error, source + ": a sprite description must be a JSON object");
    return nullptr;
  }
  static const std::set<std::string> known = {"shape", "color", "width", "height", "texture", "rect", "pivot",
                                              "pixelsPerUnit", "border"};
  for (auto it = d.begin(); it != d.end(); ++it) {
    if (!known.count(it.key())) Log::Warning(source + ": unknown sprite key \"" + it.key() + "\" ignored");
  }

  float ppu = 100.0f;
  if (d.contains("pixelsPerUnit")) {
    std::optional<float> read = JsonNumbers::Float(d["pixelsPerUnit"]);
    if (!read || *read <= 0.0f) return bad("pixelsPerUnit", "must be a number above 0");
    ppu = *read;
  }
  Vector2 pivot{0.5f, 0.5f};
  if (d.contains("pivot")) {
    float p[2];
    if (!ReadFloats(d["pivot"], p, 2)) return bad("pivot", "must be [x, y]");
    pivot = {p[0], p[1]};
  }

  if (d.contains("shape")) {
    // The two kinds exclude each other; without this check the shape would win and the texture
    // would go unnoticed.
    if (d.contains("texture")) return bad("texture", "cannot be combined with \"shape\"");
    if (!d["shape"].is_string()) return bad("shape", "must be \"rectangle\" or \"ellipse\"");
    std::string name = d["shape"].get<std::string>();
    SpriteShape shape;
    if (name == "rectangle") {
      shape = SpriteShape::Rectangle;
    } else if (name == "ellipse") {
      shape = SpriteShape::Ellipse;
    } else {
      return bad("shape", "must be \"rectangle\" or \"ellipse\", not \"" + name + "\"");
    }
    Color color = Color::White();
    if (d.contains("color") && !ReadColor(d["color"], color))
      return bad("color", "must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
    int size[2];
    for (int i = 0; i < 2; ++i) {
      const char* key = i == 0 ? "width" : "height";
      if (!d.contains(key)) return bad(key, "is missing");
      // The upper limit bounds the image CreateShape allocates: at most 4096 x 4096, or 16,777,216
      // texels of four bytes. It also makes the narrowing to int lossless.
      std::optional<std::int64_t> texels = JsonNumbers::Whole(d[key], 1, 4096);
      if (!texels) return bad(key, "must be a whole number of texels from 1 to 4096");
      size[i] = static_cast<int>(*texels);
    }
    auto sprite = Sprite::CreateShape(shape, color, size[0], size[1], ppu, pivot);
    if (!ApplyBorder(d, *sprite, source, error)) return nullptr;
    return sprite;
  }

  if (!d.contains("texture")) {
    Fail(error, source + ": a sprite needs \"shape\" or \"texture\"");
    return nullptr;
  }
  if (!d["texture"].is_string()) return bad("texture", "must be a resource path");
  std::string texturePath = d["texture"].get<std::string>();
  std::string pathError;
  // The path is checked before it is joined to the content root. An empty one is caught first,
  // which leaves pathError blank and selects the word "empty" in the message.
  if (texturePath.empty() || !ResourceStore::CheckPath(texturePath, false, pathError))
    return bad("texture", "is not a usable resource path: " + (pathError.empty() ? "empty" : pathError));
  std::string reason;
  // A supplied callback receives the path without an extension; otherwise "ui/button" is read as
  // ui/button.png under the content root.
  auto texture = textures ? textures(texturePath, reason) : Texture::LoadPng(contentRoot / (texturePath + ".png"), &reason);
  if (!texture) {
    Fail(error, source + ": texture cannot be loaded: " + reason);
    return nullptr;
  }
  Rect rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  if (d.contains("rect")) {
    float r[4];
    if (!ReadFloats(d["rect"], r, 4)) return bad("rect", "must be [x, y, width, height]");
    // Touching the far edge is allowed: in a texture 64 wide, x = 32 with width 32 passes, while x
    // = 40 with width 32 reaches 72 and is refused.
    if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > texture->Width() ||
        r[1] + r[3] > texture->Height())
      return bad("rect", "must lie inside the texture");
    rect = Rect(r[0], r[1], r[2], r[3]);
  }
  // The texture pointer is moved away here, so its size has to be read before this point.
  auto sprite = std::make_shared<Sprite>(std::move(texture), rect, pivot, ppu);
  if (!ApplyBorder(d, *sprite, source, error)) return nullptr;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLoader::LoadFile(const std::filesystem::path& path, const std::filesystem::path& contentRoot,
                                               std::string* error, const std::string& source, const TextureSource& textures) {
  const std::string shown = source.empty() ? path.string() : source;
  std::shared_ptr<Sprite> sprite;
  std::string ext = path.extension().string();
  // Lower-casing lets ".PNG" match. The cast matters because tolower is undefined for negative
  // char values.
  for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == ".png") {
    std::string why;
    // An image file is read directly from its own path; the texture callback and the content root
    // serve descriptions.
    auto texture = Texture::LoadPng(path, &why);
    if (!texture) {
      Fail(error, shown + ": " + why);
      return nullptr;
    }
    sprite = Sprite::FromTexture(std::move(texture));
  } else if (ext == ".sprite") {
    std::string why;
    std::optional<std::string> text = Files::ReadAllText(path.string(), &why);
    if (!text) {
      Fail(error, shown + ": the file cannot be read (" + why + ")");
      return nullptr;
    }
    // Nesting depth is checked on the raw text, before the parser builds a tree from it.
    if (!Json::CheckDepth(*text, &why)) {
      Fail(error, shown + ": not valid JSON: " + why);
      return nullptr;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json d = nlohmann::json::parse(*text, nullptr, false);
    if (d.is_discarded()) {
      Fail(error, shown + ": not valid JSON");
      return nullptr;
    }
    sprite = FromJson(d, contentRoot, shown, error, textures);
    // FromJson has already filled in the error.
    if (!sprite) return nullptr;
  } else {
    Fail(error, shown + ": a sprite file is .png or .sprite");
    return nullptr;
  }
  // The file's own identity replaces the one FromTexture copied from the texture; "hero.sprite" is
  // named "hero". Border messages come earlier than this, which is why they are given the source
  // name explicitly.
  sprite->SetAssetIdentity(path.string(), path.stem().string());
  return sprite;
}

}  // namespace engine
