#pragma once
// Registers the puzzle mode's components and data assets with the type registry, so level, scene and
// data files can name them, with the framework's types they use. Called once at start-up after the
// engine's registrations (repeating it does nothing).

void RegisterPuzzleTypes();
