#pragma once
// Which level collection the game plays: in free placement mode the test collection, otherwise the
// entry of the list that the remote configuration's IndexLevelCollection names. A scene component on
// the template that GameCollectionsInstaller binds; the container keeps its one instance.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "shell/levels/levels_collection.hpp"

namespace Data {

class GameCollections : public engine::Component {
 public:
  // The collection to play, read once at start. An index outside the list plays entry 0, with a
  // warning; a chosen collection that is unset or holds no level is an error naming it, and entry 0
  // is played instead; if that is unusable too, an error and no collection.
  std::shared_ptr<Data::Collection::LevelsCollection> LevelsCollection() const;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("_levelCollectionsData", _levelCollectionsData);
    // The member cannot keep the file's leading underscore before a capital letter.
    v.Field("_TestLevelCollectionWithoutMagnet", TestLevelCollectionWithoutMagnet_);
  }

  std::vector<std::shared_ptr<Data::Collection::LevelsCollection>> _levelCollectionsData;
  std::shared_ptr<Data::Collection::LevelsCollection> TestLevelCollectionWithoutMagnet_;

 private:
  std::shared_ptr<Data::Collection::LevelsCollection> FirstEntry() const;
};

}  // namespace Data
