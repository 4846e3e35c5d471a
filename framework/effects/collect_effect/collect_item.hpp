#pragma once
// One flying resource of a collect flight: a UI image (Ui) or a mesh (World) on an item template,
// kept by PoolCollectElements. SetInfo gives it a flight (kind, source, target, configuration, a new
// look) and draws its random values; SetState places, scales and turns it for a progress 0..1 along
// its quadratic curve, following a moving target. A scene component on the item's root.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math/vector3.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/sprite.hpp"
#include "framework/effects/collect_effect/collect_config.hpp"

namespace engine {
class Camera;
class GameObject;
class Image;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Quelvar::Core::Effects::CollectEffect {

class CollectItem : public engine::Component {
 public:
  struct BezierData {
    engine::Vector3 startPoint;
    engine::Vector3 addPoint;
    engine::Vector3 finishPoint;
  };

  // A new look for the items of one flight; each part may be absent.
  class NewInfo {
   public:
    NewInfo() = default;
    NewInfo(std::shared_ptr<engine::Sprite> newSprite, std::shared_ptr<engine::Mesh> newMesh,
            std::shared_ptr<engine::Material> newMaterial)
        : sprite_(std::move(newSprite)), mesh_(std::move(newMesh)), material_(std::move(newMaterial)) {}
    const std::shared_ptr<engine::Sprite>& Sprite() const { return sprite_; }
    const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh_; }
    const std::shared_ptr<engine::Material>& Material() const { return material_; }

   private:
    std::shared_ptr<engine::Sprite> sprite_;
    std::shared_ptr<engine::Mesh> mesh_;
    std::shared_ptr<engine::Material> material_;
  };

  bool IsPlaying() const { return m_isPlaying; }
  void SetIsPlaying(bool playing) { m_isPlaying = playing; }
  CollectTypeItem TypeItem() const { return m_typeItem; }
  float DelayTime() const { return m_delayTime; }
  float DelayStartTime() const { return m_delayStartTime; }
  const BezierData& PosBezierData() const { return m_posBezierData; }
  const BezierData& RotateBezierData() const { return m_rotateBezierData; }
  float RandomPerpPos() const { return m_randomPerpPos; }
  float RandomPerpLenght() const { return m_randomPerpLenght; }
  const CollectConfig& CurrentConfig() const;

  // Gives the item its flight; `collectConfig` none: the item's default configuration (or the
  // built-in defaults when the item has none).
  void SetInfo(CollectTypeFly currentTypeFly, engine::GameObject* from, engine::GameObject* to,
               std::shared_ptr<CollectConfig> collectConfig, const NewInfo* newInfo);
  // Position, scale and (with the spin on) rotation at `progress` 0..1.
  void SetState(float progress);
  // True, with a warning, when the target or the source is gone.
  bool ObjectDestroyed() const;

  void VisitFields(engine::FieldVisitor& v) override;

  CollectTypeItem m_typeItem = CollectTypeItem::Ui;
  std::shared_ptr<CollectConfig> m_defaultConfig;
  engine::Handle<engine::Image> m_image;
  engine::Handle<engine::MeshFilter> m_meshFilter;
  engine::Handle<engine::MeshRenderer> m_meshRenderer;

 private:
  void CashSomeValues();
  engine::Vector3 CalculatePath(float t) const;
  engine::Vector3 TargetPoint() const;

  bool m_isPlaying = false;
  engine::Handle<engine::Camera> m_camera;
  CollectTypeFly m_currentTypeFly = CollectTypeFly::UiToUi;
  engine::Handle<engine::GameObject> m_from;
  engine::Handle<engine::GameObject> m_to;
  engine::Vector3 m_fromPosition;
  engine::Vector3 m_direction;
  float m_randomPerpPos = 0.0f;
  float m_randomPerpLenght = 0.0f;
  BezierData m_posBezierData;
  BezierData m_rotateBezierData;
  std::shared_ptr<CollectConfig> m_currConfig;
  float m_delayTime = 0.0f;
  float m_delayStartTime = 0.0f;
};

}  // namespace Quelvar::Core::Effects::CollectEffect
