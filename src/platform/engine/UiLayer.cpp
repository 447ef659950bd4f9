/*
 * Hands both frame turns to UiSystem, pointer before texts, and ignores the image size.
 */
#include "platform/engine/UiLayer.h"

#include "platform/ui/UiSystem.h"

namespace ct {

void UiLayer::PlatformEvents(World& world) {
    UiSystem::ProcessPointer(world);
    UiSystem::RefreshTexts(world);
}

void UiLayer::DrawScreen(World& world, Draw2D& draw, Vec2) { UiSystem::Draw(world, draw); }

}  // namespace ct
