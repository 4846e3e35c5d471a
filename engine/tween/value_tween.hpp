#pragma once
// A tween of one value reached through a getter and a setter: floats, vectors and colours (anything
// with +, - and scaling by a float). The start value is read when the tween starts (after its
// delay), so a tween that follows another one on the same value starts where that one ended.

#include <functional>
#include <utility>

#include "engine/tween/tween_node.hpp"

namespace engine::detail {

template <class T>
class ValueTween final : public TweenNode {
 public:
  std::function<T()> getter;
  std::function<void(const T&)> setter;
  T endValue{};
  // Turns the end value into the one to reach from the start (shortest rotations).
  std::function<void(const T& start, T& end)> adjustEnd;

  bool Goto(double time) override {
    position = time;
    if (time < delay) return false;
    if (!started_) Start();
    int loop = 0;
    double frac = 0.0;
    bool finished = Split(time - delay, loop, frac);
    lastLoop_ = loop;
    Apply(loop, frac);
    if (finished && !done) {
      done = true;
      return true;
    }
    return false;
  }

  void Reset(bool includeDelay) override {
    if (started_) Apply(0, 0.0);
    done = false;
    lastLoop_ = 0;
    position = includeDelay ? 0.0 : delay;
  }

  void Finish() override {
    if (!started_) Start();
    int loop = loops > 0 ? loops - 1 : (loops < 0 ? lastLoop_ : 0);
    Apply(loop, 1.0);
    done = true;
    position = loops >= 0 ? Span() : delay + duration * (lastLoop_ + 1);
  }

 protected:
  void Release() override {
    TweenNode::Release();
    getter = nullptr;
    setter = nullptr;
    adjustEnd = nullptr;
  }

 private:
  void Start() {
    start_ = getter ? getter() : T{};
    end_ = endValue;
    if (adjustEnd) adjustEnd(start_, end_);
    started_ = true;
  }

  void Apply(int loop, double frac) {
    if (!setter) return;
    bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    float p = Eased(backwards ? 1.0 - frac : frac);
    T value = start_ + (end_ - start_) * p;
    if (loopType == LoopType::Incremental && loop > 0) value = value + (end_ - start_) * static_cast<float>(loop);
    setter(value);
  }

  T start_{};
  T end_{};
  bool started_ = false;
  int lastLoop_ = 0;
};

}  // namespace engine::detail
