#pragma once
// Registers the drawing component types (sprite renderers, cameras) with the component registry.
namespace ct {
void RegisterRenderComponents();
}  // namespace ct
