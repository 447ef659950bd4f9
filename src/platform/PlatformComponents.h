#pragma once
// Registers the engine's own component types (sprites, cameras, physics, UI, sound) with the
// component registry, so that scenes and templates can name them.
namespace ct {
void RegisterPlatformComponents();
// One registration function per engine area, each defined next to its components.
void RegisterRenderComponents();
void RegisterPhysicsComponents();
void RegisterUiComponents();
void RegisterAudioComponents();
}  // namespace ct
