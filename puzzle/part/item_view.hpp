#pragma once
// The scene component that draws one part of a picture: its main sprite renderer and the renderers on
// child objects that follow it (kept at the same offsets of sorting order). It sits on the part's
// object under the picture's game root; the part's model and controller refer to it.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/core/task.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace GameModes::Sliced::Core {

class ItemView : public engine::Component {
 public:
  using RendererList = std::vector<engine::Handle<engine::SpriteRenderer>>;

  ItemView();

  engine::Transform& Transformable() const { return GetTransform(); }
  engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
  // The follower list itself: the part's sorting-layer system holds the same list.
  const std::shared_ptr<RendererList>& AdditionalRenderers() const { return _additionalRenders; }

  // The main renderer's order (0 without one).
  int SortingOrder() const;
  // Moves the followers along so each keeps its offset to the main renderer, then sets the main one.
  void SetSortingOrder(int order);

  // Binds the renderers first when the view has none yet, then gives the main renderer the sprite.
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  void SetPosition(engine::Vector3 position);
  // Keeps the world x and y.
  void SetZPosition(float z);
  // The renderer of this object as the main one, those of the direct children (in order) as followers.
  void Init();
  // Fades every renderer to alpha 0 over 0.3 s; completes once the fade has ended. The object stays
  // active.
  engine::Task<void> Hide();
  void DisableObject();
  void EnableObject();
  // Back to the order the main renderer had when the view woke.
  void SetDefaultSortingOrder();
  int DefaultSortingOrder() const { return _defaultSortingOrder; }

  // Serialised: "_spriteRenderer", "_additionalRenders".
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Handle<engine::SpriteRenderer> _spriteRenderer;
  std::shared_ptr<RendererList> _additionalRenders;

 protected:
  void Awake() override;

 private:
  int _defaultSortingOrder = 0;
};

}  // namespace GameModes::Sliced::Core
