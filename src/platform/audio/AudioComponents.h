#pragma once
// Registers the sound component types (sound sources) with the component registry.
namespace ct {
void RegisterAudioComponents();
}  // namespace ct
