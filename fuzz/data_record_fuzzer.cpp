// The framework's data store: the input is a record file "FileData/<key>.json" and a preference
// entry's text, each read as a record with lists and nested records, and as the list of numbers the
// queue indexing keeps.

#include <filesystem>

#include "engine/core/world.hpp"
#include "engine/storage/preferences.hpp"
#include "framework/save/data.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

struct Stage {
  int index = 0;
  std::vector<std::string> parts;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("index", index);
    v.Field("parts", parts);
  }
};

struct Player {
  int _level = 0;
  bool _tutorial = false;
  float _volume = 1.0f;
  std::string _name;
  std::vector<int> _queue;
  std::vector<Stage> _stages;
  void VisitFields(engine::FieldVisitor& v) {
    v.Field("_level", _level);
    v.Field("_tutorial", _tutorial);
    v.Field("_volume", _volume);
    v.Field("_name", _name);
    v.Field("_queue", _queue);
    v.Field("_stages", _stages);
  }
};

struct Setup {
  std::filesystem::path folder = fuzzsupport::Scratch() / "data";
  std::unique_ptr<engine::World> world;
  Setup() {
    fuzzsupport::QuietLog();
    engine::WorldOptions options;
    options.app.persistentDataPath = folder.string();
    world = std::make_unique<engine::World>(options);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Quelvar::Core::Ui::Data;
  static Setup setup;
  const std::string text(fuzzsupport::Text(data, size));
  fuzzsupport::WriteFile(setup.folder / "FileData" / "Player.json", text);
  try {
    Player player = Data::LoadFromFile<Player>("Player");
    (void)engine::Json::Serialize(player);
  } catch (const Data::ReadError&) {
    // A broken record reaches its owner as ReadError, which rebuilds it.
  }
  engine::Preferences::SetString("Player", text);
  (void)Data::Get<Player>("Player");
  (void)Data::Get<std::vector<int>>("Player");
  return 0;
}
