#pragma once
// Registers every component type of the game with the component registry (the engine's own
// types included), so that scenes and templates can name them.
namespace ct {
void RegisterAllComponents();
}
