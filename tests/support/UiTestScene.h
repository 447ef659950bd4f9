#pragma once
// Shared by the UI tests: a world with the UI components registered, UI trees built from the
// same JSON that scenes use, and pointer frames fed through Input.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace ct::test {

class UiSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        Log::SetEchoToStderr(false);
        Canvas::SetGameSize({540, 960});  // 0.75 pixels per canvas unit
        Input::Reset();
        UiSystem::ResetPointer();
    }
    void TearDown() override {
        Input::Reset();
        UiSystem::ResetPointer();
    }

    GameObject* Build(const std::string& json) {
        SceneBuilder b(world, "ui_test.json");
        GameObject* root = b.Build(Json::parse(json), "objects[0]");
        b.Resolve();
        b.Commit();
        return root;
    }

    // One frame of pointer input as the engine gathers it, then the UI's turn.
    void PointerFrame(bool down, Vec2 screen, float wheel = 0) {
        Input::BeginFrame();
        Input::MouseMove(screen);
        if (down != Input::GetMouseButton(0)) Input::MouseButton(0, down, screen);
        if (wheel != 0) Input::MouseWheel(wheel);
        UiSystem::ProcessPointer(world);
        Input::EndFrame();
    }
    // Press in one frame, release in the next, at a canvas point.
    void Tap(Vec2 canvas) {
        PointerFrame(true, Canvas::CanvasToScreen(canvas));
        PointerFrame(false, Canvas::CanvasToScreen(canvas));
    }
    std::string HitName(Vec2 canvas) {
        GameObject* hit = UiSystem::HitTest(world, Canvas::CanvasToScreen(canvas));
        return hit ? hit->name() : "";
    }

    World world;
};

}  // namespace ct::test
