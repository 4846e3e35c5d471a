#pragma once
// Base of everything that lives in the scene graph (game objects and components). It carries the
// instance id and the life token that handles watch: the token dies the moment the object is
// destroyed (it is then detached), although its memory is freed only at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every handle to it. Read and written on the main thread only.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique for the process, increasing in creation order.
  std::int64_t InstanceId() const { return instanceId_; }
  // False from the moment Destroy is called on the object (or on an owner of it).
  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  // Called by the engine when the object is destroyed; handles see it dead from then on.
  void KillToken() { token_->alive = false; }
  friend class World;
  friend class GameObject;

 private:
  std::int64_t instanceId_;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
