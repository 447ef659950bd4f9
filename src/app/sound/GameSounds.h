#pragma once
// Hands the game's sound effects and songs to the engine's sound bank, by name.
namespace ct {
void RegisterGameSounds();
}  // namespace ct
