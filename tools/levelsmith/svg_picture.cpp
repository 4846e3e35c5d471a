/*
 * Reads an SVG drawing into a PictureSource and refuses it at the first broken rule. After
 * parsing, it checks the root's settings and the uniqueness of ids, then takes the top-level
 * groups one by one, checking each by itself. A second pass over the collected groups resolves the
 * ids they name and compares the members of shared and additional-points groups; it has to wait,
 * since a group may name one that comes later in the document. Shapes are not interpreted here:
 * groups and followers carry their begin and end positions.
 */
#include "tools/levelsmith/svg_picture.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "tools/levelsmith/xml_document.hpp"

namespace levelsmith {

namespace {

// Splits on runs of whitespace, so extra blanks give no empty words and blank text gives an empty
// list. Commas do not separate: "a,b" is one word.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole text must be the number: "12px", " 12", "+12" and an empty text are refused, and so is
// a value too large for int. "-3" passes, so callers check the range. For "12px" the output
// already holds 12 when false is returned.
bool ToInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// std::stod throws on text without a number and on overflow, hence the catch. It also stops
// quietly at trailing text and accepts "inf" and "nan", so "3.5cm" is caught by the length test
// and the others by isfinite.
bool ToNumber(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// A length of the root element: a plain number or one in px.
bool ToLength(std::string text, double& out) {
  // "120px" becomes "120". A bare "px" is too short to be cut and is then refused as a number.
  if (text.size() > 2 && text.compare(text.size() - 2, 2, "px") == 0) text.resize(text.size() - 2);
  return ToNumber(text, out) && out > 0;
}

// Read refuses a data- attribute of a group that is not listed here, so a new one has to be added
// here as well as read there. One meant for parts alone also belongs in the onlyParts list in
// Read.
const std::set<std::string>& GroupAttributes() {
  static const std::set<std::string> known = {"data-role", "data-stage", "data-shared", "data-shared-kind", "data-extra",
                                              "data-zones", "data-order", "data-vfx", "data-enable-when",
                                              "data-replace-when", "data-replace-with"};
  return known;
}

const std::set<std::string>& RootAttributes() {
  static const std::set<std::string> known = {"data-level", "data-pixels-per-unit", "data-world-height", "data-end-clips",
                                              "data-idle-bob"};
  return known;
}

}  // namespace

// The output is reset first, so nothing carries over from an earlier drawing. On failure it holds
// whatever was read up to that point and is not to be used.
bool SvgPicture::Read(const std::string& file, const std::string& text, PictureSource& out, std::string& error) {
  out = PictureSource{};
  out.file = file;
  out.text = text;
  // "art/cat.svg" gives the level "cat" unless data-level overrides it below.
  out.level = std::filesystem::path(file).stem().string();

  std::string parseError;
  auto document = XmlDocument::Parse(text, parseError);
  if (!document) {
    error = file + ": the drawing does not parse: " + parseError;
    return false;
  }
  const XmlElement& root = document->Root();
  auto fail = [&](const std::string& where, const std::string& what) {
    error = file + ": " + where + ": " + what;
    return false;
  };
  if (root.name != "svg") return fail("<" + root.name + ">", "the root element is not <svg>");

  // Refusing unknown data- attributes turns a misspelling such as "data-levl" into an error
  // instead of a setting that silently has no effect. Other attributes are plain SVG and pass.
  for (const auto& [key, value] : root.attributes) {
    if (key.rfind("data-", 0) == 0 && !RootAttributes().count(key)) return fail("<svg>", "unknown attribute " + key);
  }
  if (const std::string* viewBox = root.Attribute("viewBox")) {
    // The origin must be zero, so the viewBox adds no offset to the drawing's coordinates: "0 0
    // 800 600" gives 800 by 600, while "10 0 800 600" is refused.
    auto parts = Words(*viewBox);
    double x = 0, y = 0;
    if (parts.size() != 4 || !ToNumber(parts[0], x) || !ToNumber(parts[1], y) || !ToNumber(parts[2], out.width) ||
        !ToNumber(parts[3], out.height) || out.width <= 0 || out.height <= 0 || x != 0 || y != 0) {
      return fail("<svg>", "viewBox \"" + *viewBox + "\" is not \"0 0 <width> <height>\"");
    }
  } else {
    // Used when there is no viewBox. ToLength takes plain or px values above zero, so "100%" and
    // "10cm" are refused.
    const std::string* w = root.Attribute("width");
    const std::string* h = root.Attribute("height");
    if (!w || !h || !ToLength(*w, out.width) || !ToLength(*h, out.height)) {
      return fail("<svg>", "the drawing has neither a viewBox nor a width and height");
    }
  }
  if (const std::string* level = root.Attribute("data-level")) {
    // The name becomes the last piece of resource paths such as "Levels/Pictures/<level>", where a
    // slash or a dot would change the folder or the extension.
    if (level->empty() || level->find_first_of("/\\. ") != std::string::npos) {
      return fail("<svg>", "data-level \"" + *level + "\" is not a plain name");
    }
    out.level = *level;
  }
  if (const std::string* ppu = root.Attribute("data-pixels-per-unit")) {
    if (!ToInt(*ppu, out.pixelsPerUnit) || out.pixelsPerUnit < 10 || out.pixelsPerUnit > 400) {
      return fail("<svg>", "data-pixels-per-unit \"" + *ppu + "\" is not a whole number in 10..400");
    }
  }
  if (const std::string* height = root.Attribute("data-world-height")) {
    if (!ToNumber(*height, out.worldHeight) || out.worldHeight <= 0 || out.worldHeight > 100) {
      return fail("<svg>", "data-world-height \"" + *height + "\" is not a number in (0, 100]");
    }
  }
  if (const std::string* clips = root.Attribute("data-end-clips")) out.endClips = Words(*clips);
  if (const std::string* bob = root.Attribute("data-idle-bob")) {
    if (*bob != "true" && *bob != "false") return fail("<svg>", "data-idle-bob \"" + *bob + "\" is not true or false");
    out.idleBob = *bob == "true";
  }

  // Every id of the drawing, for uniqueness: references are by id.
  std::map<std::string, int> ids;
  std::string duplicate;
  // Walks the whole tree, nested elements and defs included, and is a std::function so that it can
  // call itself. emplace keeps the first line seen for an id, which is the line the error reports.
  std::function<void(const XmlElement&)> collect = [&](const XmlElement& e) {
    if (const std::string* id = e.Attribute("id")) {
      if (ids.count(*id) && duplicate.empty()) duplicate = *id;
      ids.emplace(*id, e.line);
    }
    for (const auto& c : e.children) collect(*c);
  };
  collect(root);
  if (!duplicate.empty()) {
    return fail("group \"" + duplicate + "\"", "two elements have the id \"" + duplicate + "\" (first on line " +
                                                   std::to_string(ids[duplicate]) + ")");
  }

  for (const auto& child : root.children) {
    if (child->name != "g") continue;  // defs, style and loose shapes are shared drawing material
    const std::string* id = child->Attribute("id");
    // A group without an id is passed over before its attributes are looked at.
    if (!id) continue;
    const std::string where = "group \"" + *id + "\"";
    GroupSource g;
    g.id = *id;
    g.line = child->line;
    g.begin = child->begin;
    g.end = child->end;
    // Attributes such as data-zones list ids separated by spaces, so an id holding a space could
    // not be named in them.
    if (g.id.find_first_of("/#. ") != std::string::npos) return fail(where, "the id may not hold '/', '#', '.' or spaces");
    for (const auto& [key, value] : child->attributes) {
      if (key.rfind("data-", 0) == 0 && !GroupAttributes().count(key)) return fail(where, "unknown attribute " + key);
    }
    // The background is known by its id alone. Any valid data-role on it is refused below, "part"
    // included, so the role set here stands.
    if (g.id == "background") g.role = GroupRole::Background;
    if (const std::string* role = child->Attribute("data-role")) {
      if (*role == "zone") g.role = GroupRole::Zone;
      else if (*role == "decoration") g.role = GroupRole::Decoration;
      else if (*role == "variant") g.role = GroupRole::Variant;
      else if (*role == "part") g.role = GroupRole::Part;
      else return fail(where, "data-role \"" + *role + "\" is not part, zone, decoration or variant");
      if (g.id == "background") return fail(where, "the background takes no data-role");
    }
    // Relies on g.role being settled above. It returns true when the attribute is absent or
    // allowed, and otherwise has already set the error.
    auto onlyParts = [&](const char* key) {
      if (g.role != GroupRole::Part && child->Attribute(key)) return fail(where, std::string(key) + " is only for parts");
      return true;
    };
    // data-enable-when is missing from this list because decorations may carry it too; the next
    // check covers the remaining roles.
    for (const char* key : {"data-stage", "data-shared", "data-shared-kind", "data-extra", "data-zones", "data-order",
                            "data-vfx", "data-replace-when", "data-replace-with"}) {
      if (!onlyParts(key)) return false;
    }
    if (g.role == GroupRole::Background || g.role == GroupRole::Variant || g.role == GroupRole::Zone) {
      if (child->Attribute("data-enable-when")) return fail(where, "data-enable-when is only for parts and decorations");
    }
    if (const std::string* stage = child->Attribute("data-stage")) {
      // -1 stands for "no stage" in GroupSource, so a negative value in the drawing has to be
      // refused, while 0 is a real stage.
      if (!ToInt(*stage, g.stage) || g.stage < 0 || g.stage > 99) {
        return fail(where, "data-stage \"" + *stage + "\" is not a whole number in 0..99");
      }
    }
    if (const std::string* v = child->Attribute("data-shared")) g.shared = *v;
    if (const std::string* v = child->Attribute("data-shared-kind")) {
      if (*v != "unlimited" && *v != "limited") return fail(where, "data-shared-kind \"" + *v + "\" is not limited or unlimited");
      // Needs g.shared, so data-shared has to be read before this. "limited" is the same as
      // leaving the kind out.
      if (g.shared.empty()) return fail(where, "data-shared-kind without data-shared");
      g.unlimited = *v == "unlimited";
    }
    if (const std::string* v = child->Attribute("data-extra")) g.extra = *v;
    if (const std::string* v = child->Attribute("data-zones")) g.zones = Words(*v);
    if (const std::string* v = child->Attribute("data-order")) {
      if (*v != "highest" && *v != "lowest" && *v != "position" && *v != "swap") {
        return fail(where, "data-order \"" + *v + "\" is not highest, lowest, position or swap");
      }
      // Needs both group names, so it must come after data-shared and data-extra have been read.
      if (g.shared.empty() && g.extra.empty()) return fail(where, "data-order without data-shared or data-extra");
      g.order = *v;
    }
    if (const std::string* v = child->Attribute("data-vfx")) g.vfx = *v;
    if (const std::string* v = child->Attribute("data-enable-when")) g.enableWhen = Words(*v);
    if (const std::string* v = child->Attribute("data-replace-when")) g.replaceWhen = Words(*v);
    if (const std::string* v = child->Attribute("data-replace-with")) g.replaceWith = *v;
    if (!g.shared.empty() && !g.extra.empty()) return fail(where, "a part is either shared (data-shared) or additional (data-extra)");
    // True when exactly one of the two is empty. A blank data-replace-when yields no words and so
    // counts as missing.
    if (g.replaceWhen.empty() != g.replaceWith.empty()) {
      return fail(where, "data-replace-when and data-replace-with go together");
    }
    // Together with the next check, data-extra and data-zones come as a pair or not at all. Words
    // makes a blank data-zones count as none.
    if (!g.extra.empty() && g.zones.empty()) return fail(where, "an additional-points part (data-extra) needs data-zones");
    if (g.extra.empty() && !g.zones.empty()) return fail(where, "data-zones is only for additional-points parts (data-extra)");
    if (g.role == GroupRole::Part) {
      // Stays false until the part's first own shape, and each follower stores its opposite as
      // "below". For the children g "shadow", path, g "outline", the shadow gets true and the
      // outline false. Titles and descriptions draw nothing and do not count; a g without an id
      // counts as an own shape.
      bool ownShapeSeen = false;
      for (const auto& c : child->children) {
        const std::string* cid = c->Attribute("id");
        if (c->name == "g" && cid) {
          g.followers.push_back({*cid, !ownShapeSeen, c->begin, c->end});
          if (cid->find_first_of("/#. ") != std::string::npos) {
            return fail("group \"" + *cid + "\"", "the id may not hold '/', '#', '.' or spaces");
          }
        } else if (c->name != "title" && c->name != "desc") {
          ownShapeSeen = true;
        }
      }
      if (g.followers.size() > 8) return fail(where, "a part has at most 8 followers");
    }
    out.groups.push_back(std::move(g));
  }

  // References between groups.
  int parts = 0;
  bool staged = false, unstaged = false;
  // The first member met fixes the settings of its group, and later members are compared with it.
  std::map<std::string, std::pair<std::string, bool>> sharedGroups;  // name -> (order, unlimited)
  std::map<std::string, std::string> extraGroups;
  for (const GroupSource& g : out.groups) {
    const std::string where = "group \"" + g.id + "\"";
    // Find looks through the collected top-level groups, so a follower's id or that of a loose
    // shape is reported as no group of the drawing.
    auto mustBe = [&](const std::string& attribute, const std::string& id, GroupRole role, const char* what) {
      const GroupSource* target = out.Find(id);
      if (!target) return fail(where, attribute + " names \"" + id + "\", which is no group of the drawing");
      if (target->role != role) return fail(where, attribute + " names \"" + id + "\", which is not " + what);
      return true;
    };
    for (const auto& z : g.zones) {
      if (!mustBe("data-zones", z, GroupRole::Zone, "a drop zone (data-role=\"zone\")")) return false;
    }
    for (const auto& p : g.enableWhen) {
      if (!mustBe("data-enable-when", p, GroupRole::Part, "a part")) return false;
      // A part waiting for itself could not have its condition met first. Longer circles, such as
      // two parts naming each other, are not looked for here.
      if (p == g.id) return fail(where, "data-enable-when names the part itself");
    }
    for (const auto& p : g.replaceWhen) {
      if (!mustBe("data-replace-when", p, GroupRole::Part, "a part")) return false;
    }
    if (!g.replaceWith.empty() && !mustBe("data-replace-with", g.replaceWith, GroupRole::Variant, "a variant (data-role=\"variant\")")) {
      return false;
    }
    // The counts and group settings below concern parts alone; the reference checks above also
    // cover decorations, which may carry data-enable-when.
    if (g.role != GroupRole::Part) continue;
    ++parts;
    (g.stage >= 0 ? staged : unstaged) = true;
    if (!g.shared.empty()) {
      // emplace returns the existing entry when the name is known. A missing data-order is an
      // empty string and has to match as well, so "swap" on one member and nothing on another is a
      // disagreement.
      auto [it, fresh] = sharedGroups.emplace(g.shared, std::make_pair(g.order, g.unlimited));
      if (!fresh && (it->second.first != g.order || it->second.second != g.unlimited)) {
        return fail(where, "the members of shared group \"" + g.shared + "\" disagree on data-order or data-shared-kind");
      }
    }
    if (!g.extra.empty()) {
      auto [it, fresh] = extraGroups.emplace(g.extra, g.order);
      if (!fresh && it->second != g.order) {
        return fail(where, "the members of additional-points group \"" + g.extra + "\" disagree on data-order");
      }
    }
  }
  if (parts == 0) return fail("<svg>", "the drawing has no part (a top-level group with an id)");
  // Stages are all or nothing across the parts. The loop finds the first part without one so that
  // the message can name it; with "unstaged" set, there is at least one.
  if (staged && unstaged) {
    for (const GroupSource& g : out.groups) {
      if (g.role == GroupRole::Part && g.stage < 0) {
        return fail("group \"" + g.id + "\"", "the picture has stages but this part has no data-stage");
      }
    }
  }
  // A name may serve one kind of group, so a shared "eyes" next to an additional-points "eyes" is
  // refused.
  for (const auto& [name, _] : sharedGroups) {
    if (extraGroups.count(name)) return fail("<svg>", "\"" + name + "\" names both a shared and an additional-points group");
  }
  return true;
}

}  // namespace levelsmith
