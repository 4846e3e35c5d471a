#pragma once
// The player's progress record as the puzzle mode reads it so far: the level number (from 0) and
// whether the rate-us dialog is done. The records work completes this class (the saved JSON record,
// its loose copies, the tutorial flag, the events); until then the record lives in memory only and
// tests set it.

namespace Game::Data {

class Player {
 public:
  static int Level() { return _level; }
  static bool RateUs() { return _rateUs; }

  static void SetLevel(int level) { _level = level; }
  static void SetRateUs(bool done) { _rateUs = done; }
  // A fresh record (tests).
  static void Reset() {
    _level = 0;
    _rateUs = false;
  }

 private:
  static inline int _level = 0;
  static inline bool _rateUs = false;
};

}  // namespace Game::Data
