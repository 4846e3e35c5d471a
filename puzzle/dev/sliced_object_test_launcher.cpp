/*
 * Builds one picture straight from a resource path, without level controller, screen or level
 * events. Start and a direct Launch call lead to the same build, and a flag keeps Start from
 * repeating it.
 */
#include "puzzle/dev/sliced_object_test_launcher.hpp"

#include "engine/assets/instantiate.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "puzzle/picture/sliced_object_loader.hpp"

namespace GameModes::Test {

void SlicedObjectTestLauncher::VisitFields(engine::FieldVisitor& v) {
  v.Field("_levelPath", _levelPath);
  v.Field("_slicedMode", _slicedMode);
  v.Field("_effectManager", _effectManager);
}

void SlicedObjectTestLauncher::Start() {
  if (!_launched) Launch();
}

Sliced::Core::SlicedObject* SlicedObjectTestLauncher::Launch() {
  // Set before loading, so a refused level is not tried again by Start. A second direct Launch
  // does build another copy, and _picture then points to the newer one.
  _launched = true;
  auto prefab = Sliced::Core::SlicedObjectLoader::Load(_levelPath);
  if (!prefab) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*prefab, &GetTransform());
  auto* picture = copy ? copy->GetComponent<Sliced::Core::SlicedObject>() : nullptr;
  if (!picture) return nullptr;
  _picture = engine::Handle<Sliced::Core::SlicedObject>(picture);
  // As a level start does: the picture is built while hidden and shows itself a frame later.
  copy->SetActive(false);
  // The build is not awaited: the returned picture may still be hidden.
  picture->Init(_effectManager.Get(), _slicedMode).Forget();
  return picture;
}

}  // namespace GameModes::Test
