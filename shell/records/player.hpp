#pragma once
// The player's progress record: the level number, whether the first-level tutorial and the rate-us
// dialog are done. It lives in memory for the whole run and is saved as the record file "Player" of
// the data store at every change; the loose copies "Level" and "Tutorial" in the preference store
// only serve to rebuild it when the file cannot be read. Static; main thread; Reset for tests.

#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/field_visitor.hpp"

namespace Game::Data {

class Player {
 public:
  struct PlayerInfo {
    int _level = 0;  // counted from 0; shown and reported as _level + 1
    bool _tutorial = false;
    bool _rateUs = false;

    void VisitFields(engine::FieldVisitor& v) {
      v.Field("_level", _level);
      v.Field("_tutorial", _tutorial);
      v.Field("_rateUs", _rateUs);
    }
  };

  static constexpr const char* PlayerInfoKey = "Player";

  // Raised after the rate-us dialog was completed.
  static inline engine::Event<> RateUsShowed;

  // Start-up hook (after the first scene has loaded): reads the record, or makes and saves a new one
  // when there is no file. A file that cannot be read is set aside (".corrupt") with an error naming
  // it, and the record is rebuilt from the loose copies without saving.
  static void Init();
  // Writes the record file and flushes the preference store.
  static void Save();

  static int Level();
  static bool TutorialCompleted();
  static bool RateUs();

  static void IncrementLevel();
  static void DecrementLevel();
  static void SetLevel(int level);
  static void Clear();
  static void CompleteTutorial();
  static void TryResetTutorial();
  static void CheckTutorial();
  static void CompleteRateUs();

  // No record in memory and no subscribers, as at process start (tests).
  static void Reset();

  static inline std::optional<PlayerInfo> playerInfo;

 private:
  // The record in memory; read from the file (or made) first when there is none.
  static PlayerInfo& Record();
  // The file's record; nothing (after the error and the set-aside) when it cannot be read.
  static std::optional<PlayerInfo> ReadFile();
  static PlayerInfo FromLooseCopies();
  static void WriteLooseLevel();
};

}  // namespace Game::Data
