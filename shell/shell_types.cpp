#include "shell/shell_types.hpp"

#include "engine/assets/type_registry.hpp"
#include "shell/levels/game_collections.hpp"
#include "shell/levels/game_collections_installer.hpp"
#include "shell/levels/levels_collection.hpp"
#include "shell/levels/rule_queue_repeat_level.hpp"

void RegisterShellTypes() {
  using engine::TypeRegistry;
  TypeRegistry::RegisterDataAsset<Data::Collection::LevelsCollection>("LevelsCollection");
  TypeRegistry::RegisterDataAsset<Data::RulesCollection::RuleCollection>("RuleCollection");
  TypeRegistry::RegisterDataAsset<Data::RulesCollection::RuleQueueRepeatLevel>("RuleQueueRepeatLevel");
  TypeRegistry::RegisterComponent<Data::GameCollections>("GameCollections");
  TypeRegistry::RegisterComponent<Data::GameCollectionsInstaller>("GameCollectionsInstaller");
}
