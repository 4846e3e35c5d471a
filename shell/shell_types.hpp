#pragma once
// Registers the game shell's serialisable types (level collections and rules, the collection choice,
// sound configurations) with the engine's type registry. Called once at start, after the puzzle
// mode's types; registering again is harmless.

void RegisterShellTypes();
