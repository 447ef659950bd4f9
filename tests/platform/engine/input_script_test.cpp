// Timed input scripts and the input state they feed: a scripted tap must look to the game
// exactly like a finger or the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/InputScript.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace ct {
namespace {

// Writes down, frame by frame, what a car's press handling would read.
class PressRecorder : public Component {
public:
    struct Press {
        int64_t frame;
        Vec2 world;
    };
    std::vector<Press> presses;
    std::vector<int64_t> releases;
    void Update() override {
        if (Input::PressBegan()) {
            Vec3 w = Camera::Main()->ScreenToWorldPoint(Vec3(Input::PressPosition()));
            presses.push_back({World::Current().frameCount(), w.xy()});
        }
        if (Input::GetMouseButtonUp(0)) releases.push_back(World::Current().frameCount());
    }
};

// A scene with a moved, zoomed camera and the recorder; input gathered by the input system.
struct Scene {
    World world;
    InputSystem input;
    PressRecorder* recorder = nullptr;
    Scene() {
        Camera::SetScreenSize({540, 960});
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetPosition({2, -1, -10});
        cam->AddComponent<Camera>()->orthographicSize = 6;
        recorder = world.CreateObject("recorder")->AddComponent<PressRecorder>();
        world.AddSystem(&input);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
};

TEST(InputScript, ScriptedTapAndMousePressAtTheSamePointReadTheSame) {
    const Vec2 target{1.25f, -2.5f};
    std::vector<PressRecorder::Press> scripted, mouse;
    std::vector<int64_t> scriptedUps, mouseUps;
    {
        Scene scene;
        std::vector<ScriptAction> actions;
        ASSERT_FALSE(InputScript::Parse("0.5 tap 1.25 -2.5\n", "s.txt", actions));
        InputScript script(std::move(actions));
        scene.world.AddSystem(&script);
        scene.Frames(40);
        EXPECT_TRUE(script.finished());
        scripted = scene.recorder->presses;
        scriptedUps = scene.recorder->releases;
    }
    {
        Scene scene;
        scene.Frames(30);  // frame 31 starts at 0.5 s, where the script's tap fires
        Vec2 screen = Camera::Main()->WorldToScreenPoint(Vec3(target)).xy();
        Input::MouseButton(0, true, screen);
        scene.Frames(1);
        Input::MouseButton(0, false, screen);
        scene.Frames(9);
        mouse = scene.recorder->presses;
        mouseUps = scene.recorder->releases;
    }
    ASSERT_EQ(scripted.size(), 1u);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(scripted[0].frame, 31);
    EXPECT_EQ(scripted[0].frame, mouse[0].frame);
    EXPECT_NEAR(scripted[0].world.x, target.x, 1e-4);
    EXPECT_NEAR(scripted[0].world.y, target.y, 1e-4);
    EXPECT_NEAR(scripted[0].world.x, mouse[0].world.x, 1e-6);
    EXPECT_NEAR(scripted[0].world.y, mouse[0].world.y, 1e-6);
    // The tap comes up in the next frame, so a button that clicks on release clicks.
    EXPECT_EQ(scriptedUps, (std::vector<int64_t>{32}));
    EXPECT_EQ(scriptedUps, mouseUps);
}

TEST(InputScript, ParsesActionsInTimeOrderWithCommentsAndSpacesInNames) {
    const char* text =
        "# a level-1 run\n"
        "\n"
        "2.5 click Canvas/Pause Menu/Resume   # the resume button\n"
        "1 tap -1.5 2\n"
        "  1   tap-screen 360 640\n"
        "3 key Left Shift\n";
    std::vector<ScriptAction> actions;
    ASSERT_EQ(InputScript::Parse(text, "run.txt", actions), std::nullopt);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ(actions[0].point, Vec2(-1.5f, 2));
    EXPECT_EQ(actions[0].line, 4);
    EXPECT_EQ(actions[1].kind, ScriptAction::Kind::TapScreen) << "equal times keep the written order";
    EXPECT_EQ(actions[2].kind, ScriptAction::Kind::Click);
    EXPECT_EQ(actions[2].text, "Canvas/Pause Menu/Resume");
    EXPECT_DOUBLE_EQ(actions[2].time, 2.5);
    EXPECT_EQ(actions[3].text, "Left Shift");
}

TEST(InputScript, ParseErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"soon tap 1 2", "s.txt:1: expected a time in seconds, got 'soon'"},
        {"# header\n\n1 jump 1 2", "s.txt:3: unknown action 'jump' (expected tap, tap-screen, click or key)"},
        {"1 tap 1", "s.txt:1: tap needs two numbers X Y"},
        {"1 tap-screen 1 y", "s.txt:1: tap-screen needs two numbers X Y"},
        {"1 tap 1 2 3", "s.txt:1: unexpected '3' after X Y"},
        {"1 click   # nothing to click", "s.txt:1: click needs an object path"},
        {"1 key", "s.txt:1: key needs a key name"},
        {"-1 tap 0 0", "s.txt:1: time must not be negative"},
        {"1", "s.txt:1: expected an action (tap, tap-screen, click, key) after the time"},
        {"1.5s tap 0 0", "s.txt:1: expected a time in seconds, got '1.5s'"},
        {"1 tap nan 0", "s.txt:1: tap needs two numbers X Y"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptAction> actions;
        auto error = InputScript::Parse(c.text, "s.txt", actions);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(*error, c.message) << c.text;
    }
    std::vector<ScriptAction> actions;
    EXPECT_EQ(InputScript::ParseFile("/nonexistent/run.txt", actions), "/nonexistent/run.txt: cannot read the script (not a file)");
    // A folder opens as a stream that reads nothing; it is no empty script.
    EXPECT_EQ(InputScript::ParseFile("/tmp", actions), "/tmp: cannot read the script (not a file)");
}

TEST(InputScript, ScreenTapsUseReferencePixelsAndClicksOnMissingObjectsAreLogged) {
    Scene scene;
    GameObject* hidden = scene.world.CreateObject("Panel");
    scene.world.CreateObject("Close", hidden);
    hidden->SetActive(false);
    std::vector<ScriptAction> actions;
    ASSERT_FALSE(InputScript::Parse("0 tap-screen 360 1280\n0 click Canvas/Nothing\n0 click Panel/Close\n", "s.txt",
                                    actions));
    InputScript script(std::move(actions));
    scene.world.AddSystem(&script);
    Log::SetEchoToStderr(false);
    Log::StartCapture();
    scene.Frames(1);
    auto lines = Log::StopCapture();
    Log::SetEchoToStderr(true);
    ASSERT_EQ(scene.recorder->presses.size(), 1u);
    // Reference (360, 1280) is the bottom centre of the image: world (2, -1 - 6).
    EXPECT_NEAR(scene.recorder->presses[0].world.x, 2, 1e-4);
    EXPECT_NEAR(scene.recorder->presses[0].world.y, -7, 1e-4);
    EXPECT_EQ(lines, (std::vector<std::string>{"Script line 2: click Canvas/Nothing: no such object",
                                               "Script line 3: click Panel/Close: the object is inactive"}));
}

TEST(Input, TouchesWinOverTheMouseAndAQuickTouchStillPresses) {
    Input::Reset();
    Input::BeginFrame();
    Input::MouseMove({10, 10});
    Input::TouchEvent(7, TouchPhase::Began, {100, 200});
    Input::TouchEvent(8, TouchPhase::Began, {300, 400});
    Input::TouchEvent(7, TouchPhase::Ended, {101, 201});  // lifted before the frame was read
    EXPECT_TRUE(Input::PressBegan());
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::PressPosition(), Vec2(101, 201)) << "the first touch, not the mouse";

    Input::BeginFrame();
    EXPECT_FALSE(Input::PressBegan());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the quick touch reports its end a frame later";
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::TouchEvent(8, TouchPhase::Ended, {300, 400});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::PressPosition(), Vec2(10, 10));
    Input::Reset();
}

}  // namespace
}  // namespace ct
