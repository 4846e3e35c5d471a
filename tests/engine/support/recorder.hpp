#pragma once
// A component that writes every life-cycle call it receives into a shared journal, as
// "<object name>.<call>", so tests can compare the order with a table.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(Journal* j, std::string t = {}) : journal(j), tag(std::move(t)) {}

  Journal* journal = nullptr;
  std::string tag;  // defaults to the object's name
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onDisable;
  bool recordFrames = true;  // Update / LateUpdate / FixedUpdate lines

  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFrames) Note("FixedUpdate");
  }
  void Update() override {
    if (recordFrames) Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (recordFrames) Note("LateUpdate");
  }
  void OnDisable() override {
    Note("OnDisable");
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationQuit() override { Note("Quit"); }

  void Note(const std::string& call) {
    if (journal) journal->push_back((tag.empty() ? Name() : tag) + "." + call);
  }
};

}  // namespace enginetest
