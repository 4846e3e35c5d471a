// Linked into every executable of the AddressSanitizer build: LeakSanitizer's default options point
// at the tree's suppression file, so a test under ctest and the game run by hand read the same one.
// LSAN_OPTIONS in the environment still adds to them or overrides them.

extern "C" const char* __lsan_default_options() { return "suppressions=" PUZZLE_LSAN_SUPPRESSIONS; }
