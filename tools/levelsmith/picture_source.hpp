#pragma once
// What the level tool read from one drawing: the picture's size and settings from the root <svg>,
// and its top-level groups (parts, the background, drop zones, decorations, replacement sprites)
// with the level-format attributes they carry. Made by SvgPicture::Read, consumed by LevelBuilder.

#include <cstddef>
#include <string>
#include <vector>

namespace levelsmith {

enum class GroupRole { Part, Background, Zone, Decoration, Variant };

// A follower of a part: a direct child group with an id, drawn and sorted with the part. Followers
// written before the part's own shapes lie beneath it (a shadow), the others above (an outline).
struct FollowerSource {
  std::string id;
  bool below = false;
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct GroupSource {
  std::string id;
  GroupRole role = GroupRole::Part;
  int line = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  int stage = -1;                       // data-stage
  std::string shared;                   // data-shared: the shared-cell group's name
  bool unlimited = false;               // data-shared-kind="unlimited"
  std::string extra;                    // data-extra: the additional-points group's name
  std::vector<std::string> zones;       // data-zones: drop zone ids
  std::string order;                    // data-order: highest, lowest, position or swap
  std::string vfx;                      // data-vfx: VFXName
  std::vector<std::string> enableWhen;  // data-enable-when: part ids
  std::vector<std::string> replaceWhen; // data-replace-when: part ids
  std::string replaceWith;              // data-replace-with: a variant group's id
  std::vector<FollowerSource> followers;
};

struct PictureSource {
  std::string file;   // the drawing's path, for messages
  std::string text;   // the drawing as read
  std::string level;  // data-level, else the file's stem
  double width = 0;   // the viewBox's size, drawing units
  double height = 0;
  int pixelsPerUnit = 100;
  double worldHeight = 6.0;              // data-world-height: the picture's height in world units
  std::vector<std::string> endClips;     // data-end-clips: animation clip resource paths
  bool idleBob = true;                   // data-idle-bob
  std::vector<GroupSource> groups;       // in document order

  const GroupSource* Find(const std::string& id) const {
    for (const auto& g : groups) {
      if (g.id == id) return &g;
    }
    return nullptr;
  }
};

}  // namespace levelsmith
