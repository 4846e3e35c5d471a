#pragma once
// The event a UI object raises for its animations: the kind, and the play-state reporter through which
// every player that starts an animation reports +1, and -1 when it has ended. Its listeners are wired
// in the scene file to players' PlayByType; a listener wired with fixed arguments gets no reporter and
// takes no part in the count.

#include <functional>

#include "engine/assets/serialized_event.hpp"
#include "framework/ui/anim_type.hpp"

namespace Quelvar::Core::Ui {

// +1 when an animation starts, -1 when it has ended. May be empty: then nothing is reported.
using PlayStateReporter = std::function<void(int)>;

using TarnellEventAnimType = engine::SerializedEvent<AnimType, PlayStateReporter>;

}  // namespace Quelvar::Core::Ui
