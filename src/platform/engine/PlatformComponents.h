#pragma once
// Registers the engine's own component types (sprites, cameras, physics, UI, sound) with the
// component registry, so that scenes and templates can name them. Each engine area registers
// its own; this calls them all.
#include "platform/audio/AudioComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace ct {
void RegisterPlatformComponents();
}  // namespace ct
