#pragma once
// Marks the root object of the mode's interface; it has no behaviour.

#include "engine/core/component.hpp"

class UIRoot : public engine::Component {};
