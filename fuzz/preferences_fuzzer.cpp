// The preference store: the input is the file "preferences.json" of a data folder that a store opens
// (read, or found broken and set aside) and reads back. Saving is left out: its flush to the disk
// would be most of the time, and it writes what the store holds, not what the file held.

#include <filesystem>

#include "engine/storage/preference_store.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  const std::filesystem::path folder = fuzzsupport::Scratch() / "data";
  std::filesystem::remove_all(folder);
  fuzzsupport::WriteFile(folder / engine::PreferenceStore::kFileName, fuzzsupport::Text(data, size));
  engine::PreferenceStore store(folder.string());
  (void)store.GetString("Level");
  (void)store.GetInt("Level");
  (void)store.GetFloat("Volume");
  return 0;
}
