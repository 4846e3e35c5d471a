#include "engine/ui/layout_rebuilder.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_size_source.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

template <class Get>
float Property(const RectTransform& rect, Get get) {
  int best = INT_MIN;
  float value = 0.0f;
  for (const auto& c : rect.GetGameObject().Components()) {
    if (!c->Enabled()) continue;
    auto* source = dynamic_cast<LayoutSizeSource*>(c.get());
    if (!source) continue;
    float v = get(*source);
    if (!(v >= 0.0f)) continue;
    int priority = source->LayoutPriority();
    if (priority > best) {
      best = priority;
      value = v;
    } else if (priority == best && v > value) {
      value = v;
    }
  }
  return value;
}

void ComputeInputs(GameObject& go, int axis) {
  if (!go.ActiveInHierarchy()) return;
  Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) ComputeInputs(t.GetChild(i)->GetGameObject(), axis);
  for (const auto& c : go.Components()) {
    if (!c->Enabled()) continue;
    if (auto* source = dynamic_cast<LayoutSizeSource*>(c.get())) source->ComputeLayoutInput(axis);
  }
}

void ApplyControllers(GameObject& go, int axis) {
  if (!go.ActiveInHierarchy()) return;
  // The object's own size first (fitters), then its children's (groups).
  for (const auto& c : go.Components()) {
    if (!c->Enabled()) continue;
    if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c.get())) fitter->SetLayout(axis);
  }
  for (const auto& c : go.Components()) {
    if (!c->Enabled()) continue;
    if (auto* group = dynamic_cast<LayoutGroup*>(c.get())) group->SetLayout(axis);
  }
  Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) ApplyControllers(t.GetChild(i)->GetGameObject(), axis);
}

// The sizes of the tree's rectangles; true when a content size fitter is among them.
bool CollectSizes(GameObject& go, std::vector<Vector2>& out) {
  if (!go.ActiveInHierarchy()) return false;
  if (auto* rect = go.GetComponent<RectTransform>()) out.push_back(rect->SizeDelta());
  auto* fitter = go.GetComponent<ContentSizeFitter>();
  bool fitters = fitter && fitter->Enabled();
  Transform& t = go.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) fitters = CollectSizes(t.GetChild(i)->GetGameObject(), out) || fitters;
  return fitters;
}

// One pass reads the sizes that children had before it (a fitter above a group that does not
// control its children sees their last sizes), so a layout with fitters may need a second pass. Fitters
// whose content depends on their own size never settle: after kMaxPasses the last pass stands.
constexpr int kMaxPasses = 4;

void RebuildRoot(RectTransform& root) {
  UiSystem& ui = UiSystem::Of(root.GetWorld());
  UiSystem::RebuildScope scope(ui);
  GameObject& go = root.GetGameObject();
  std::vector<Vector2> before, after;
  // Without fitters one pass is final: groups size children from reported sizes, parents first.
  const bool fitters = CollectSizes(go, before);
  for (int pass = 1;; ++pass) {
    for (int axis = 0; axis < 2; ++axis) {
      ComputeInputs(go, axis);
      ApplyControllers(go, axis);
    }
    if (!fitters) return;
    after.clear();
    CollectSizes(go, after);
    if (after == before) return;
    if (pass == kMaxPasses) {
      Log::Error("Layout of \"" + root.Name() + "\" does not settle after " + std::to_string(kMaxPasses) +
                 " passes (content size fitters sizing each other in a cycle); the sizes of the last pass are kept");
      return;
    }
    std::swap(before, after);
  }
}

}  // namespace

RectTransform& LayoutRebuilder::LayoutRootOf(RectTransform& rect) {
  RectTransform* root = &rect;
  for (Transform* p = rect.GetTransform().Parent(); p; p = p->Parent()) {
    GameObject& up = p->GetGameObject();
    auto* group = up.GetComponent<LayoutGroup>();
    auto* upRect = up.GetComponent<RectTransform>();
    if (!upRect || !group || !group->Enabled()) break;
    root = upRect;
  }
  return *root;
}

void LayoutRebuilder::RebuildImmediate(RectTransform& rect) { RebuildRoot(LayoutRootOf(rect)); }

void LayoutRebuilder::RebuildRoots(const std::vector<Handle<RectTransform>>& roots) {
  std::vector<RectTransform*> live;
  for (const auto& h : roots) {
    if (RectTransform* r = h.Get(); r && r->GetGameObject().ActiveInHierarchy()) live.push_back(r);
  }
  for (RectTransform* r : live) {
    bool covered = std::any_of(live.begin(), live.end(), [&](RectTransform* other) {
      return other != r && r->GetTransform().IsChildOf(other->GetTransform());
    });
    if (!covered) RebuildRoot(*r);
  }
}

float LayoutRebuilder::MinSize(const RectTransform& rect, int axis) {
  return Property(rect, [axis](const LayoutSizeSource& s) { return s.MinSize(axis); });
}

float LayoutRebuilder::PreferredSize(const RectTransform& rect, int axis) {
  return std::max(MinSize(rect, axis), Property(rect, [axis](const LayoutSizeSource& s) { return s.PreferredSize(axis); }));
}

float LayoutRebuilder::FlexibleSize(const RectTransform& rect, int axis) {
  return Property(rect, [axis](const LayoutSizeSource& s) { return s.FlexibleSize(axis); });
}

}  // namespace engine
