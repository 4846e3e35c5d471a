/*
 * Gives each object a process-unique id and a life token, marked dead on destruction for remaining
 * holders.
 */
#include "engine/core/object.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::int64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId.fetch_add(1)), token_(std::make_shared<LifeToken>()) {}

Object::~Object() { token_->alive = false; }

}  // namespace engine
