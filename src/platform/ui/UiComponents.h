#pragma once
// Registers the UI component types (canvases, rect transforms, images, texts, buttons,
// toggles, masks, scroll views, animations) with the component registry.
namespace ct {
void RegisterUiComponents();
}  // namespace ct
