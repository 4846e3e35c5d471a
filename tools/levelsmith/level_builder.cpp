/*
 * Turns one parsed picture into the files of a level, kept in memory in a map from resource path
 * to contents. The builder sizes a texel canvas, renders and trims a sprite for each group and
 * follower, packs the parts into the tray and gives them drawing orders, then writes sprites, mask
 * silhouettes, prefab, asset and scene. The steps hand results on through maps keyed by id, so
 * their order is fixed: layout reads the trimmed boxes, and the prefab reads the tray places, the
 * orders and the silhouette boxes. The first failing step ends the run with a message naming the
 * file and group, and no files are handed out.
 */
#include "tools/levelsmith/level_builder.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/png_codec.hpp"
#include "tools/levelsmith/svg_renderer.hpp"
#include "tools/levelsmith/tray_layout.hpp"

namespace levelsmith {

namespace {

using Json = nlohmann::ordered_json;

// Sorting orders: parts in drawing order, kOrderStep apart so that followers fit between them.
constexpr int kOrderStep = 10;
// Starting at 10 rather than 0 leaves orders 1 to 9 for followers drawn below the first part.
constexpr int kFirstPartOrder = 10;
// Masks, decorations, zones and the background all draw in the "Default" layer and count up from
// their own base. The ranges stay apart only while there are fewer than 100 zones and at most 400
// decorations.
constexpr int kMaskOrder = 500;
constexpr int kDecorationOrder = 100;
constexpr int kZoneOrder = 1;
// The silhouette's alpha; the mode's mask colour tints it.
constexpr double kSilhouetteAlpha = 0.35;

// Four decimals: enough below a texel at any pixels-per-unit the tool allows, and stable text.
double Round(double v) {
  // A small negative such as -0.00003 rounds to -0.0, which compares equal to 0. It is replaced by
  // plain 0.0 so that the JSON never shows a signed zero.
  double r = std::round(v * 10000.0) / 10000.0;
  return r == 0 ? 0.0 : r;
}
Json Vec3(double x, double y, double z) { return Json::array({Round(x), Round(y), Round(z)}); }

// The box is half-open: x + w is the first column past it. Centres may fall on half texels, for
// example x = 3 and w = 5 give cx = 5.5.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;  // canvas texels, rows from the top
  double cx() const { return x + w / 2.0; }
  double cy() const { return y + h / 2.0; }
};

// The box says where the trimmed image lies on the full canvas. Every world position and size in
// the prefab is derived from it, so box and image must keep the same width and height.
struct SpriteOut {
  std::string resource;  // "Sprites/Levels/<level>/<name>"
  Box box;
  engine::RgbaImage image;  // the trimmed texels
};

// The smallest box holding every pixel with alpha; false when there is none.
bool Trim(const engine::RgbaImage& full, SpriteOut& out) {
  // The bounds start inside out, so the first inked pixel sets all four. If x1 is still -1 after
  // the scan, no pixel had alpha, and out is left as it was.
  int x0 = full.width, y0 = full.height, x1 = -1, y1 = -1;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      if (full.At(x, y)[3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return false;
  // The box counts from the corner of the image passed in. RenderOne passes only a window of the
  // canvas and adds that window's offset afterwards.
  out.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  out.image = engine::RgbaImage(out.box.w, out.box.h);
  for (int y = 0; y < out.box.h; ++y) {
    std::copy_n(full.At(x0, y0 + y), static_cast<std::size_t>(out.box.w) * 4, out.image.At(0, y));
  }
  return true;
}

// Together with the insertion-ordered JSON type, the fixed indent and closing newline make the
// same input give the same text.
std::string Dump(const Json& json) { return json.dump(2) + "\n"; }

// Removes the byte ranges from the text (ascending, not overlapping).
std::string Cut(const std::string& text, std::vector<std::pair<std::size_t, std::size_t>> ranges) {
  // Ranges are gathered group by group, so the copy is sorted here. Cutting (1,2) and (3,5) from
  // "abcdef" keeps "a", "c" and "f". With overlapping ranges b - at would wrap around, and text
  // would be copied twice.
  std::sort(ranges.begin(), ranges.end());
  std::string out;
  std::size_t at = 0;
  for (auto [b, e] : ranges) {
    out.append(text, at, b - at);
    at = e;
  }
  out.append(text, at, std::string::npos);
  return out;
}

// One builder serves one Build call. It holds references to the picture, options and output, so
// these must outlive it, and the picture must not change while pointers to its groups are in use.
class Builder {
 public:
  Builder(const PictureSource& p, const LevelBuilder::Options& o, LevelFiles& out) : p_(p), o_(o), out_(out) {}

  // The output names are set first because the later steps build their paths from them. Paths
  // inside the files carry no extension; only the keys of the file map do.
  bool Run(std::string& error) {
    error_ = &error;
    out_.level = p_.level;
    out_.picturePath = "Levels/Pictures/" + p_.level;
    out_.assetPath = "Levels/Sliced/" + p_.level;
    spriteFolder_ = "Sprites/Levels/" + p_.level + "/";
    // The height comes from the world size, and the width follows from the rounded height and the
    // drawing's proportions. A world height of 4 at 100 pixels per unit gives 400 rows, and a 300
    // x 200 drawing is then 600 columns wide.
    canvasH_ = static_cast<int>(std::lround(p_.worldHeight * p_.pixelsPerUnit));
    canvasW_ = static_cast<int>(std::lround(canvasH_ * p_.width / p_.height));
    if (canvasW_ < 1 || canvasH_ < 1 || canvasW_ > 4096 || canvasH_ > 4096) {
      return Fail("<svg>", "the picture would be " + std::to_string(canvasW_) + " x " + std::to_string(canvasH_) +
                               " texels (1..4096 each)");
    }
    // Both openings of the drawing, the whole one here and the one without followers in RenderAll,
    // get this same absolute path.
    const std::string base = std::filesystem::absolute(p_.file).string();
    std::string e;
    renderer_ = SvgRenderer::Open(p_.text, base, e);
    if (!renderer_) return Fail("<svg>", "the drawing does not parse: " + e);
    if (!CheckEffects()) return false;
    if (!RenderAll(base)) return false;
    if (!Layout()) return false;
    // Must run before WritePrefab: it draws the silhouettes and records their boxes, which the
    // prefab looks up to place the masks.
    WriteSprites();
    WritePrefab();
    Json asset = {{"type", "SlicedLevel"}, {"fields", {{"slicedObject", out_.picturePath}}}};
    out_.files[out_.assetPath + ".asset"] = Dump(asset);
    // A scene that plays the level on its own through the mode scene, as the fixture scenes do.
    Json scene = {{"objects", Json::array({{{"name", "Level"},
                                            {"components", Json::array({{{"type", "SlicedModeTestLauncher"},
                                                                         {"fields", {{"_levelPath", out_.assetPath}}}}})}}})}};
    out_.files["Scenes/Level" + p_.level + ".scene"] = Dump(scene);
    return true;
  }

 private:
  // Returns false so that callers can report and leave in one statement. Run has to set error_
  // before any step can call this.
  bool Fail(const std::string& where, const std::string& what) {
    *error_ = p_.file + ": " + where + ": " + what;
    return false;
  }
  static std::string Where(const std::string& id) { return "group \"" + id + "\""; }

  // The canvas centre becomes x = 0: on a canvas 600 wide at 100 pixels per unit, texel 450 lies
  // at 1.5.
  double WorldX(double tx) const { return (tx - canvasW_ / 2.0) / p_.pixelsPerUnit; }
  // Rows count downward while world y grows upward, hence the swapped subtraction. On a canvas 400
  // high at 100 pixels per unit with the centre at y = 1, row 100 lies at (200 - 100) / 100 + 1 =
  // 2.
  double WorldY(double ty) const { return (canvasH_ / 2.0 - ty) / p_.pixelsPerUnit + o_.pictureCentreY; }
  // For lengths only, with no shift of origin. Units(1) is the size of one texel and serves as a
  // factor where offsets may be half texels.
  double Units(int texels) const { return static_cast<double>(texels) / p_.pixelsPerUnit; }

  // An empty effect table turns the check off, so any name passes. Otherwise the first unknown
  // name stops the build before anything is rendered, and the message lists the known ones.
  bool CheckEffects() {
    if (o_.effectIds.empty()) return true;
    for (const GroupSource& g : p_.groups) {
      if (g.vfx.empty() || std::count(o_.effectIds.begin(), o_.effectIds.end(), g.vfx)) continue;
      std::string known;
      for (const auto& id : o_.effectIds) known += (known.empty() ? "" : ", ") + id;
      return Fail(Where(g.id), "data-vfx \"" + g.vfx + "\" is not in the effect table (" + known + ")");
    }
    return true;
  }

  // Renders only around the element's inked extent (with a margin for anti-aliasing), clipped to
  // the canvas; texels are where the full canvas has them.
  bool RenderOne(const SvgRenderer& r, const std::string& id, const std::string& name, SpriteOut& out) {
    // Left, top, width and height in canvas texels, as fractions.
    double ink[4];
    std::string e;
    if (!r.InkRect(id, canvasW_, canvasH_, ink, e)) return Fail(Where(id), "cannot be measured: " + e);
    // Bounds are rounded outward and widened by two texels. Ink from 10.3 with a width of 5.2
    // gives a window from 8 to 18, clamped to the canvas.
    const int x0 = std::clamp(static_cast<int>(std::floor(ink[0])) - 2, 0, canvasW_);
    const int y0 = std::clamp(static_cast<int>(std::floor(ink[1])) - 2, 0, canvasH_);
    const int x1 = std::clamp(static_cast<int>(std::ceil(ink[0] + ink[2])) + 2, 0, canvasW_);
    const int y1 = std::clamp(static_cast<int>(std::ceil(ink[1] + ink[3])) + 2, 0, canvasH_);
    out.resource = spriteFolder_ + name;
    // An element wholly off the canvas has both edges clamped to the same border, which leaves an
    // empty window.
    if (x1 <= x0 || y1 <= y0) return Fail(Where(id), "has no visible pixels");
    engine::RgbaImage window;
    if (!r.Render(id, canvasW_, canvasH_, x0, y0, x1 - x0, y1 - y0, window, e)) return Fail(Where(id), "cannot be rendered: " + e);
    if (!Trim(window, out)) return Fail(Where(id), "has no visible pixels");
    // Trim's box counts from the window's corner. Adding the offset makes it a canvas box, which
    // is what lets boxes of separately rendered elements be compared and merged.
    out.box.x += x0;
    out.box.y += y0;
    return true;
  }

  // Fills sprites_ for every group, variants and zones included, and for every follower. Groups
  // and followers share one map and one folder, so their ids must all differ.
  bool RenderAll(const std::string& base) {
    for (const GroupSource& g : p_.groups) {
      double ink[4];
      std::string e;
      if (!renderer_->InkRect(g.id, canvasW_, canvasH_, ink, e)) return Fail(Where(g.id), "cannot be measured: " + e);
      const double w = ink[2] / p_.pixelsPerUnit, h = ink[3] / p_.pixelsPerUnit;
      // Only parts have to fit the screen. The extent is measured in the whole drawing, before
      // followers are cut away.
      if (g.role == GroupRole::Part && (w > o_.screenWidth || h > o_.screenHeight)) {
        char text[200];
        std::snprintf(text, sizeof text, "the part is %.2f x %.2f units, larger than the screen (%.2f x %.2f)", w, h,
                      o_.screenWidth, o_.screenHeight);
        return Fail(Where(g.id), text);
      }
      // One texel of overhang is tolerated on each side. Beyond that the part is refused, since
      // RenderOne would otherwise clip it at the canvas edge without a word.
      if (g.role == GroupRole::Part &&
          (ink[0] < -1 || ink[1] < -1 || ink[0] + ink[2] > canvasW_ + 1 || ink[1] + ink[3] > canvasH_ + 1)) {
        return Fail(Where(g.id), "the part reaches outside the picture (its viewBox)");
      }
      SpriteOut main;
      if (g.role == GroupRole::Part && !g.followers.empty()) {
        // The part's own shapes: from the drawing without any follower (parsed once for all parts).
        if (!withoutFollowers_) {
          // The ranges are byte offsets into the original text, so the followers of all groups are
          // collected and cut in one pass. Cutting in turns would shift the offsets still to come.
          std::vector<std::pair<std::size_t, std::size_t>> cuts;
          for (const GroupSource& other : p_.groups) {
            for (const auto& f : other.followers) cuts.emplace_back(f.begin, f.end);
          }
          withoutFollowers_ = SvgRenderer::Open(Cut(p_.text, cuts), base, e);
          if (!withoutFollowers_) return Fail(Where(g.id), "cannot be rendered without its followers: " + e);
        }
        if (!RenderOne(*withoutFollowers_, g.id, g.id, main)) return false;
      } else if (!RenderOne(*renderer_, g.id, g.id, main)) {
        return false;
      }
      sprites_[g.id] = std::move(main);
      for (const auto& f : g.followers) {
        SpriteOut follower;
        if (!RenderOne(*renderer_, f.id, f.id, follower)) return false;
        sprites_[f.id] = std::move(follower);
      }
    }
    return true;
  }

  // The pointers lead into the picture's own list and keep its order. Drawing orders, mask sets
  // and prefab children all rely on that order.
  std::vector<const GroupSource*> Of(GroupRole role) const {
    std::vector<const GroupSource*> out;
    for (const GroupSource& g : p_.groups) {
      if (g.role == role) out.push_back(&g);
    }
    return out;
  }
  // The set removes duplicates and sorts, and a negative stage means none. Stages 2, 0, 2 and -1
  // give 0 and 2; an empty result means the picture is played as a whole.
  std::vector<int> Stages() const {
    std::set<int> s;
    for (const GroupSource* g : Of(GroupRole::Part)) {
      if (g->stage >= 0) s.insert(g->stage);
    }
    return {s.begin(), s.end()};
  }

  bool Layout() {
    // A batch per stage (only its parts are on the playfield at once), else the whole picture.
    std::map<int, std::vector<const GroupSource*>> batches;
    // Parts without a stage are keyed by their negative number and so are packed apart from the
    // staged ones.
    for (const GroupSource* g : Of(GroupRole::Part)) batches[g->stage].push_back(g);
    for (auto& [stage, members] : batches) {
      std::vector<TrayLayout::Item> items;
      for (const GroupSource* g : members) {
        // The packed size is that of the part's own trimmed sprite; followers have boxes of their
        // own and are not counted.
        const Box& b = sprites_[g->id].box;
        items.push_back({Units(b.w), Units(b.h)});
      }
      // Pack fills in position and scale in place. Items are read back by index below, so item i
      // must stay the one made from member i.
      if (!TrayLayout::Pack(items, TrayRect{})) {
        return Fail(stage >= 0 ? "stage " + std::to_string(stage) : std::string("<svg>"),
                    "the parts do not fit the tray below the picture even at zone scale " +
                        std::to_string(TrayLayout::kMinScale).substr(0, 4));
      }
      for (std::size_t i = 0; i < members.size(); ++i) tray_[members[i]->id] = items[i];
    }
    // Orders run across all stages, not per stage: 10, 20, 30 and so on in drawing order.
    int order = kFirstPartOrder;
    for (const GroupSource* g : Of(GroupRole::Part)) {
      orders_[g->id] = order;
      order += kOrderStep;
    }
    return true;
  }

  // Writes two files per sprite, the PNG and a one-line description naming it. The pivot is a
  // fraction of the sprite counted from its lower left, and is left out when it is the centre.
  void WriteSprite(const SpriteOut& s, double pivotX = 0.5, double pivotY = 0.5) {
    out_.files[s.resource + ".png"] = [&] {
      auto bytes = engine::PngCodec::Encode(s.image);
      return std::string(bytes.begin(), bytes.end());
    }();
    Json sprite = {{"texture", s.resource}, {"pixelsPerUnit", p_.pixelsPerUnit}};
    if (pivotX != 0.5 || pivotY != 0.5) sprite["pivot"] = Json::array({Round(pivotX), Round(pivotY)});
    out_.files[s.resource + ".sprite"] = sprite.dump() + "\n";
  }

  void WriteSprites() {
    for (const GroupSource& g : p_.groups) {
      // A variant's pivot depends on the part it replaces, so variants are skipped here and
      // written in the loop below.
      if (g.role != GroupRole::Variant) WriteSprite(sprites_[g.id]);
      for (const auto& f : g.followers) WriteSprite(sprites_[f.id]);
    }
    // A replacement keeps the pivot at the centre of the part it replaces, so the swap does not move.
    for (const GroupSource& g : p_.groups) {
      if (g.replaceWith.empty()) continue;
      const Box& part = sprites_[g.id].box;
      SpriteOut variant = sprites_[g.replaceWith];
      variant.resource = spriteFolder_ + g.replaceWith;
      // With the part's centre at (120, 215) and a variant box at (90, 200) of 50 x 50, the pivot
      // is (120 - 90) / 50 = 0.6 and (250 - 215) / 50 = 0.7. The y is measured from the bottom
      // edge because pivots count upward.
      WriteSprite(variant, (part.cx() - variant.box.x) / variant.box.w,
                  (variant.box.y + variant.box.h - part.cy()) / variant.box.h);
    }
    for (std::size_t m = 0; m < MaskSets().size(); ++m) WriteSprite(Silhouette(m));
  }

  // The parts each mask variant shows: one per stage, or one of the whole picture.
  std::vector<std::vector<const GroupSource*>> MaskSets() const {
    // Set m belongs to the m-th stage in ascending order, the same index WritePrefab uses for its
    // sequence. In a staged picture, parts without a stage appear in no set.
    std::vector<std::vector<const GroupSource*>> sets;
    const auto stages = Stages();
    if (stages.empty()) {
      sets.push_back(Of(GroupRole::Part));
      return sets;
    }
    for (int s : stages) {
      sets.emplace_back();
      for (const GroupSource* g : Of(GroupRole::Part)) {
        if (g->stage == s) sets.back().push_back(g);
      }
    }
    return sets;
  }
  // The number is the position in the stage list, not the stage itself: stages 2 and 5 give Mask0
  // and Mask1.
  std::string MaskName(std::size_t m) const { return Stages().empty() ? "Mask" : "Mask" + std::to_string(m); }

  // Where the parts of a set belong, as one flat shape: white, alpha from their coverage.
  SpriteOut Silhouette(std::size_t m) {
    // Works on the rendered sprites, so RenderAll must have run. Followers are layers of their own
    // because the part's sprite was rendered without them.
    std::vector<const SpriteOut*> layers;
    const auto sets = MaskSets();
    for (const GroupSource* g : sets[m]) {
      layers.push_back(&sprites_[g->id]);
      for (const auto& f : g->followers) layers.push_back(&sprites_[f.id]);
    }
    int x0 = canvasW_, y0 = canvasH_, x1 = 0, y1 = 0;
    for (const SpriteOut* s : layers) {
      x0 = std::min(x0, s->box.x);
      y0 = std::min(y0, s->box.y);
      x1 = std::max(x1, s->box.x + s->box.w);
      y1 = std::max(y1, s->box.y + s->box.h);
    }
    SpriteOut out;
    out.resource = spriteFolder_ + MaskName(m);
    out.box = {x0, y0, x1 - x0, y1 - y0};
    out.image = engine::RgbaImage(out.box.w, out.box.h);
    std::vector<int> coverage(static_cast<std::size_t>(out.box.w) * out.box.h, 0);
    for (const SpriteOut* s : layers) {
      for (int y = 0; y < s->box.h; ++y) {
        for (int x = 0; x < s->box.w; ++x) {
          int& c = coverage[static_cast<std::size_t>(s->box.y - y0 + y) * out.box.w + (s->box.x - x0 + x)];
          // Taking the largest alpha instead of a sum keeps the shape flat where parts overlap:
          // 100 and 200 give 200, which becomes 70 after the silhouette's alpha is applied.
          c = std::max<int>(c, s->image.At(x, y)[3]);
        }
      }
    }
    for (int y = 0; y < out.box.h; ++y) {
      for (int x = 0; x < out.box.w; ++x) {
        std::uint8_t* px = out.image.At(x, y);
        px[0] = px[1] = px[2] = 255;
        px[3] = static_cast<std::uint8_t>(std::lround(coverage[static_cast<std::size_t>(y) * out.box.w + x] * kSilhouetteAlpha));
      }
    }
    // Kept for WritePrefab, which places the mask object at this box's centre.
    silhouettes_[MaskName(m)] = out.box;
    return out;
  }

  Json Renderer(const std::string& sprite, const char* layer, int order) const {
    return {{"type", "SpriteRenderer"}, {"fields", {{"sprite", sprite}, {"sortingLayer", layer}, {"sortingOrder", order}}}};
  }
  // A plain drawn object at its box's centre (world units, relative to the picture's root).
  Json Decor(const std::string& name, const SpriteOut& s, const char* layer, int order, double z) const {
    return {{"name", name},
            {"transform", {{"position", Vec3(WorldX(s.box.cx()), WorldY(s.box.cy()), z)}}},
            {"components", Json::array({Renderer(s.resource, layer, order)})}};
  }
  static std::string View(const std::string& id) { return "GameRoot/" + id + "#ItemView"; }
  // Parts stand under GameRoot, other groups directly under the prefab's root, so only the path of
  // a part has the prefix.
  std::string ViewOf(const GroupSource& g) const { return g.role == GroupRole::Part ? View(g.id) : g.id + "#ItemView"; }

  // Followers below take the orders just under the part, the others those just above. For a part
  // at 20 with two below and two above, the list gets 18, 19, 21, 22. This relies on the ones
  // below coming first in the list. Neighbouring parts share the nine orders between them.
  int FollowerOrder(const GroupSource& g, std::size_t i) const {
    int below = 0;
    for (const auto& f : g.followers) below += f.below;
    const int base = orders_.at(g.id);
    if (g.followers[i].below) return base - below + static_cast<int>(i);
    return base + 1 + static_cast<int>(i) - below;
  }

  // No transform is written for the part itself: its tray place and its finished place both go
  // into the position list in WritePrefab.
  Json PartObject(const GroupSource& g) const {
    const SpriteOut& s = sprites_.at(g.id);
    const std::string path = "GameRoot/" + g.id;
    Json followers = Json::array();
    Json children = Json::array();
    for (std::size_t i = 0; i < g.followers.size(); ++i) {
      const SpriteOut& f = sprites_.at(g.followers[i].id);
      followers.push_back(path + "/" + g.followers[i].id + "#SpriteRenderer");
      // A follower is placed relative to its part's centre, with y turned over. At 100 pixels per
      // unit, ten texels right of and twenty above the centre is (0.1, 0.2).
      children.push_back({{"name", g.followers[i].id},
                          {"transform", {{"position", Vec3(Units(1) * (f.box.cx() - s.box.cx()), Units(1) * (s.box.cy() - f.box.cy()), 0)}}},
                          {"components", Json::array({Renderer(f.resource, "ZoneCell", FollowerOrder(g, i))})}});
    }
    Json view = {{"_spriteRenderer", path + "#SpriteRenderer"}};
    if (!followers.empty()) view["_additionalRenders"] = followers;
    const double w = Units(s.box.w), h = Units(s.box.h);
    Json object = {{"name", g.id},
                   {"components", Json::array({Renderer(s.resource, "ZoneCell", orders_.at(g.id)),
                                               {{"type", "ItemView"}, {"fields", view}},
                                               {{"type", "BoxCollider"}, {"fields", {{"size", Vec3(w, h, 0.05)}}}},
                                               {{"type", "BoxCollider2D"}, {"fields", {{"size", Json::array({Round(w), Round(h)})}}}}})}};
    if (!children.empty()) object["children"] = children;
    return object;
  }

  // The finished look of a part (or shown decoration) under AnimationRoot: same names, final sprite.
  Json Twin(const GroupSource& g, int order) const {
    const SpriteOut& s = sprites_.at(g.id);
    // The replacement can stand at the same position as the part because WriteSprites put its
    // pivot on the part's centre.
    const std::string sprite = g.replaceWith.empty() ? s.resource : spriteFolder_ + g.replaceWith;
    Json twin = {{"name", g.id},
                 {"transform", {{"position", Vec3(WorldX(s.box.cx()), WorldY(s.box.cy()), 0)}}},
                 {"components", Json::array({Renderer(sprite, "GameCell", order)})}};
    Json children = Json::array();
    for (std::size_t i = 0; i < g.followers.size(); ++i) {
      const SpriteOut& f = sprites_.at(g.followers[i].id);
      children.push_back({{"name", g.followers[i].id},
                          {"transform", {{"position", Vec3(Units(1) * (f.box.cx() - s.box.cx()), Units(1) * (s.box.cy() - f.box.cy()), 0)}}},
                          {"components", Json::array({Renderer(f.resource, "GameCell", FollowerOrder(g, i))})}});
    }
    if (!children.empty()) twin["children"] = children;
    return twin;
  }

  // At most one layer flag is set; an order that matches none of the names leaves the group
  // without a flag.
  static Json Group(const std::vector<std::string>& members, const std::string& order) {
    Json views = Json::array();
    for (const auto& m : members) views.push_back(View(m));
    Json group = {{"CommonItems", views}};
    if (order == "swap") group["SwapLayers"] = true;
    if (order == "highest") group["HighestLayerMechanism"] = true;
    if (order == "lowest") group["LowestLayerMechanism"] = true;
    if (order == "position") group["SetPositionLayerMechanism"] = true;
    return group;
  }

  // Conditions grouped by their list of condition parts, in drawing order.
  template <typename Get>
  std::vector<std::pair<std::vector<std::string>, std::vector<const GroupSource*>>> ByCondition(Get get) const {
    std::vector<std::pair<std::vector<std::string>, std::vector<const GroupSource*>>> out;
    for (const GroupSource& g : p_.groups) {
      const std::vector<std::string>& when = get(g);
      if (when.empty()) continue;
      // Lists are compared as a whole, order included, so conditions "a, b" and "b, a" form two
      // entries. A linear search is used because a map would lose the order of first appearance.
      auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == when; });
      if (it == out.end()) out.push_back({when, {&g}});
      else it->second.push_back(&g);
    }
    return out;
  }
  static Json Views(const std::vector<std::string>& parts) {
    Json views = Json::array();
    for (const auto& p : parts) views.push_back(View(p));
    return views;
  }

  void WritePrefab() {
    const auto parts = Of(GroupRole::Part);
    const auto stages = Stages();
    int maxOrder = 0;
    // One step above the highest part, so it also covers the followers drawn over that part. Used
    // below for the depth of the drop zones.
    for (const auto& [id, o] : orders_) maxOrder = std::max(maxOrder, o + kOrderStep);

    Json sliced = Json::object();
    Json partList = Json::array();
    for (const GroupSource* g : parts) {
      Json entry = {{"View", View(g->id)}};
      if (!g->vfx.empty()) entry["VFXName"] = g->vfx;
      partList.push_back(entry);
    }
    sliced["_parts"] = partList;

    Json replace = Json::array();
    for (const auto& [when, targets] : ByCondition([](const GroupSource& g) -> const std::vector<std::string>& { return g.replaceWhen; })) {
      Json swaps = Json::array();
      for (const GroupSource* t : targets) {
        swaps.push_back({{"View", ViewOf(*t)}, {"Sprite", spriteFolder_ + t->replaceWith}, {"BaseSprite", sprites_.at(t->id).resource}});
      }
      replace.push_back({{"ViewConditions", Views(when)}, {"SpriteToReplace", swaps}});
    }
    if (!replace.empty()) sliced["_replaceConditions"] = replace;

    Json enable = Json::array();
    for (const auto& [when, targets] : ByCondition([](const GroupSource& g) -> const std::vector<std::string>& { return g.enableWhen; })) {
      Json views = Json::array();
      for (const GroupSource* t : targets) views.push_back(ViewOf(*t));
      enable.push_back({{"ViewConditions", Views(when)}, {"ViewsToEnable", views}});
    }
    if (!enable.empty()) sliced["_enableConditions"] = enable;

    if (!stages.empty()) {
      Json sequence = Json::array();
      for (std::size_t i = 0; i < stages.size(); ++i) {
        std::vector<std::string> members;
        for (const GroupSource* g : parts) {
          if (g->stage == stages[i]) members.push_back(g->id);
        }
        // Each stage brings its own mask, by the index that MaskSets and Silhouette used. Without
        // stages the single mask is set on the level itself further down.
        sequence.push_back({{"Sequence", Views(members)},
                            {"MaskCollection", {{"_maskData", Json::array({{{"MaskIndex", 0}, {"MaskRenderer", MaskName(i) + "#SpriteRenderer"}}})}}}});
      }
      sliced["_sequence"] = sequence;
    }

    // Shared cells and additional points, each group in the order its first member is drawn.
    std::vector<std::string> sharedNames, extraNames;
    std::map<std::string, std::vector<std::string>> members;
    std::map<std::string, std::string> orderOf;
    std::map<std::string, bool> unlimited;
    std::map<std::string, std::vector<std::string>> zonesOf;
    for (const GroupSource* g : parts) {
      // A shared name wins: a part that has both names joins only the shared group. Both kinds use
      // the same maps, so a name has to be unique across them.
      const std::string& name = g->shared.empty() ? g->extra : g->shared;
      if (name.empty()) continue;
      auto& names = g->shared.empty() ? extraNames : sharedNames;
      if (!members.count(name)) names.push_back(name);
      members[name].push_back(g->id);
      // Order and the unlimited flag are held per group, and each member overwrites them, so the
      // last member drawn decides.
      orderOf[name] = g->order;
      unlimited[name] = g->unlimited;
      for (const auto& z : g->zones) {
        auto& zs = zonesOf[name];
        // Members may name the same zone; it is listed once, at its first mention.
        if (!std::count(zs.begin(), zs.end(), z)) zs.push_back(z);
      }
    }
    Json versioned = Json::array(), unlimitedGroups = Json::array();
    for (const auto& name : sharedNames) (unlimited[name] ? unlimitedGroups : versioned).push_back(Group(members[name], orderOf[name]));
    if (!versioned.empty()) sliced["_commonItemsVersioned"] = Json::array({{{"Index", 0}, {"SlicedCommonSequences", versioned}}});
    if (!unlimitedGroups.empty()) sliced["_unlimitedCommonItems"] = unlimitedGroups;
    if (!extraNames.empty()) {
      Json zones = Json::array(), groups = Json::array();
      for (const auto& name : extraNames) {
        Json colliders = Json::array();
        for (const auto& z : zonesOf[name]) colliders.push_back(z + "#PlaceableZone");
        // The two lists run in parallel: entry i of each describes the same group, once with its
        // zones and once with its layer rule.
        zones.push_back({{"CommonItems", Views(members[name])}, {"ColliderZones", colliders}});
        groups.push_back(Group(members[name], orderOf[name]));
      }
      sliced["_additionalPointZones"] = zones;
      sliced["_additionalPointsOrderGroups"] = groups;
    }
    if (stages.empty()) {
      sliced["_maskCollection"] = {{"_maskData", Json::array({{{"MaskIndex", 0}, {"MaskRenderer", "Mask#SpriteRenderer"}}})}};
    }
    // With nothing before the "#", the reference means a component on the prefab's root, where it
    // is added below.
    sliced["_slicedObjectPositions"] = "#SlicedObjectPositions";

    Json positions = Json::array();
    for (const GroupSource* g : parts) {
      const SpriteOut& s = sprites_.at(g->id);
      const TrayLayout::Item& t = tray_.at(g->id);
      // In the tray each part has its own depth, a tenth of its order toward negative z: order 20
      // stands at -2. In the finished picture all parts lie at z = 0 and only the sorting order
      // separates them.
      positions.push_back({{"ItemView", View(g->id)},
                           {"CompletePosition", Vec3(WorldX(s.box.cx()), WorldY(s.box.cy()), 0)},
                           {"ZonePosition", Vec3(t.x, t.y, -0.1 * orders_.at(g->id))},
                           {"ZoneScale", Round(t.scale)}});
    }

    Json components = Json::array();
    components.push_back({{"type", "SlicedObject"}, {"fields", sliced}});
    components.push_back({{"type", "SlicedObjectRoot"},
                          {"fields", {{"_gameRoot", "GameRoot#Transform"}, {"_animationRoot", "AnimationRoot#Transform"}, {"_effectRoot", "EffectRoot#Transform"}}}});
    components.push_back({{"type", "SlicedObjectPositions"}, {"fields", {{"_itemViews", positions}}}});
    if (!p_.endClips.empty()) {
      Json types = Json::array();
      // At most two clips get an animation type, even when the picture lists more.
      for (std::size_t i = 0; i < p_.endClips.size() && i < 2; ++i) types.push_back({{"m_index", static_cast<int>(i)}, {"m_animType", "Normal"}});
      components.push_back({{"type", "ClipAnimator"}, {"fields", {{"clips", p_.endClips}, {"playAutomatically", false}}}});
      components.push_back({{"type", "UiAnimationComponent"}, {"fields", {{"m_animClipTypes", types}}}});
    }
    components.push_back({{"type", "VibrationAnimator"}});
    Json animator = {{"type", "LevelAnimator"}};
    // The field is written only to switch the idle animation off; otherwise the component keeps
    // its default.
    if (!p_.idleBob) animator["fields"] = {{"_isPlayDefaultIdleAnimation", false}};
    components.push_back(animator);

    Json children = Json::array();
    for (const GroupSource* g : Of(GroupRole::Background)) children.push_back(Decor("Background", sprites_.at(g->id), "Default", 0, 1));
    int zoneOrder = kZoneOrder;
    // Drop zones take the whole depth the parts can stand at, so a dropped part lies inside.
    const double depth = 2 * (0.1 * maxOrder + 1);
    for (const GroupSource* g : Of(GroupRole::Zone)) {
      const SpriteOut& s = sprites_.at(g->id);
      Json zone = Decor(g->id, s, "Default", zoneOrder++, 0);
      zone["layer"] = 2;
      zone["components"].push_back({{"type", "BoxCollider"}, {"fields", {{"size", Vec3(Units(s.box.w), Units(s.box.h), depth)}}}});
      zone["components"].push_back({{"type", "PlaceableZone"}, {"fields", {{"_collider", g->id + "#BoxCollider"}}}});
      // Keep "name", "layer", "transform", "components" in the engine's usual order.
      Json ordered = {{"name", zone["name"]}, {"layer", 2}, {"transform", zone["transform"]}, {"components", zone["components"]}};
      children.push_back(ordered);
    }
    int decorationOrder = kDecorationOrder;
    for (const GroupSource* g : Of(GroupRole::Decoration)) {
      Json d = Decor(g->id, sprites_.at(g->id), "Default", decorationOrder++, 0.8);
      // A decoration shown by a condition is referred to by its ItemView in _enableConditions, so
      // it needs that component.
      if (!g->enableWhen.empty()) d["components"].push_back({{"type", "ItemView"}, {"fields", {{"_spriteRenderer", g->id + "#SpriteRenderer"}}}});
      children.push_back(d);
    }
    const auto sets = MaskSets();
    for (std::size_t m = 0; m < sets.size(); ++m) {
      // Throws if no silhouette was drawn under this name, which is why WriteSprites has to come
      // first.
      const Box& b = silhouettes_.at(MaskName(m));
      const std::string name = MaskName(m);
      children.push_back({{"name", name},
                          {"transform", {{"position", Vec3(WorldX(b.cx()), WorldY(b.cy()), 0.5)}}},
                          {"components", Json::array({Renderer(spriteFolder_ + name, "Default", kMaskOrder + static_cast<int>(m)),
                                                      {{"type", "ItemView"}, {"fields", {{"_spriteRenderer", name + "#SpriteRenderer"}}}}})}});
    }
    Json game = Json::array();
    for (const GroupSource* g : parts) game.push_back(PartObject(*g));
    children.push_back({{"name", "GameRoot"}, {"children", game}});
    Json twins = Json::array();
    for (const GroupSource* g : parts) twins.push_back(Twin(*g, orders_.at(g->id)));
    int twinDecoration = 0;
    for (const GroupSource* g : Of(GroupRole::Decoration)) {
      if (!g->enableWhen.empty()) twins.push_back(Twin(*g, kDecorationOrder + twinDecoration));
      // Counts every decoration, also those without a twin, so a twin has the same number as its
      // original. If only the third of three is conditional, both get 102.
      ++twinDecoration;
    }
    // Written inactive, so the finished copies do not show beside the playable parts when the
    // prefab loads.
    children.push_back({{"name", "AnimationRoot"}, {"active", false}, {"children", twins}});
    children.push_back({{"name", "EffectRoot"}});

    Json prefab = {{"name", p_.level}, {"components", components}, {"children", children}};
    out_.files[out_.picturePath + ".prefab"] = Dump(prefab);
  }

  const PictureSource& p_;
  const LevelBuilder::Options& o_;
  LevelFiles& out_;
  std::string* error_ = nullptr;
  std::string spriteFolder_;
  int canvasW_ = 0, canvasH_ = 0;
  std::unique_ptr<SvgRenderer> renderer_;
  std::unique_ptr<SvgRenderer> withoutFollowers_;
  // Keyed by group or follower id. Filled by RenderAll and not changed in size afterwards, so
  // Silhouette may hold pointers into it.
  std::map<std::string, SpriteOut> sprites_;
  std::map<std::string, TrayLayout::Item> tray_;
  std::map<std::string, int> orders_;
  std::map<std::string, Box> silhouettes_;
};

}  // namespace

// Whatever out held before is discarded. On failure the files are removed but the level name and
// paths stay set, so callers should go by the return value. The error text is written only on
// failure.
bool LevelBuilder::Build(const PictureSource& picture, const Options& options, LevelFiles& out, std::string& error) {
  out = LevelFiles{};
  Builder builder(picture, options, out);
  if (builder.Run(error)) return true;
  out.files.clear();
  return false;
}

}  // namespace levelsmith
