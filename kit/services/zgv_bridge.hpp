#pragma once
// Hands named pieces of the game's data to the native library as JSON text. The kit manager makes one
// when it is created; this game never uses it. Its operations come with the game-data bridge.

namespace YorvoKitInternal {

class ZGVBridge {
 public:
  ZGVBridge() = default;
};

}  // namespace YorvoKitInternal
