// Timed input scripts and the input state they feed: a scripted tap must look to the game
// exactly like a finger or the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/UiLayer.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UiComponents.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace ct {
namespace {

// Writes down, frame by frame, what a car's press handling would read.
class PressRecorder : public Component {
public:
    // The press position is stored in world units, after the camera's conversion, so a test can
    // compare it with the point written in a script.
    struct Press {
        int64_t frame;
        Vec2 world;
    };
    std::vector<Press> presses;
    std::vector<int64_t> releases;
    // Press and release are read separately, so a frame that has both would be written to both
    // lists. The conversion needs a main camera, which Scene creates.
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
    // The camera is off the origin and has a set zoom, so a conversion that ignored either would
    // give wrong coordinates. With the centre at (2, -1) and an orthographic size of 6, which is
    // half the visible height, the view runs from y = -7 to y = 5.
    Scene() {
        Camera::SetScreenSize({540, 960});
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetPosition({2, -1, -10});
        cam->AddComponent<Camera>()->orthographicSize = 6;
        recorder = world.CreateObject("recorder")->AddComponent<PressRecorder>();
        // The input system is added before a test adds its script or UI. Systems are handed over
        // by address, so they must stay alive while frames run.
        world.AddSystem(&input);
    }
    // The step is fixed, so n frames take n/60 s and frame n + 1 starts at that time. The frame
    // numbers expected in the tests follow from this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }
};

TEST(InputScript, ScriptedTapAndMousePressAtTheSamePointReadTheSame) {
    // The same point is pressed in two separate worlds, once by a script and once by mouse events,
    // and the two recordings are then compared.
    const Vec2 target{1.25f, -2.5f};
    std::vector<PressRecorder::Press> scripted, mouse;
    std::vector<int64_t> scriptedUps, mouseUps;
    {
        Scene scene;
        std::vector<ScriptAction> actions;
        // Parse returns an optional error message, so a false result means that the script was
        // read.
        ASSERT_FALSE(InputScript::Parse("0.5 tap 1.25 -2.5\n", "s.txt", actions));
        InputScript script(std::move(actions));
        scene.world.AddSystem(&script);
        // The tap comes in frame 31 and its release in frame 32. The frames after that would show
        // a stray second press. The mouse run below also adds up to 40 frames: 30 + 1 + 9.
        scene.Frames(40);
        EXPECT_TRUE(script.finished());
        // Copied out here because the recorder belongs to the scene, which is gone at the end of
        // the block.
        scripted = scene.recorder->presses;
        scriptedUps = scene.recorder->releases;
    }
    {
        Scene scene;
        scene.Frames(30);  // frame 31 starts at 0.5 s, where the script's tap fires
        // Mouse events carry screen points, so the target is converted with the camera, and the
        // recorder converts it back.
        Vec2 screen = Camera::Main()->WorldToScreenPoint(Vec3(target)).xy();
        // The button goes down between two frames, so frame 31 is the first to see it. The release
        // after that single frame is seen by frame 32, just as with the scripted tap.
        Input::MouseButton(0, true, screen);
        scene.Frames(1);
        Input::MouseButton(0, false, screen);
        scene.Frames(9);
        mouse = scene.recorder->presses;
        mouseUps = scene.recorder->releases;
    }
    // The sizes are asserted first because the lines below index the first element of both lists.
    ASSERT_EQ(scripted.size(), 1u);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(scripted[0].frame, 31);
    EXPECT_EQ(scripted[0].frame, mouse[0].frame);
    EXPECT_NEAR(scripted[0].world.x, target.x, 1e-4);
    EXPECT_NEAR(scripted[0].world.y, target.y, 1e-4);
    // Tighter than the 1e-4 allowed against the target: both runs should go through the same
    // conversions, so their rounding should agree.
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
    // The actions come back sorted by time, not in written order: the click at 2.5 s is written
    // first but lands at index 2, after the two actions at 1 s.
    ASSERT_EQ(InputScript::Parse(text, "run.txt", actions), std::nullopt);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ(actions[0].point, Vec2(-1.5f, 2));
    EXPECT_EQ(actions[0].line, 4);
    EXPECT_EQ(actions[1].kind, ScriptAction::Kind::TapScreen) << "equal times keep the written order";
    EXPECT_EQ(actions[2].kind, ScriptAction::Kind::Click);
    // The trailing comment and the spaces before it are cut off, while the space inside "Pause
    // Menu" stays. A name therefore runs to the end of the line.
    EXPECT_EQ(actions[2].text, "Canvas/Pause Menu/Resume");
    EXPECT_EQ(actions[2].when, (Moment{Moment::Clock::Game, 2.5}));
    EXPECT_EQ(actions[3].text, "Left Shift");
}

TEST(InputScript, ParseErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"soon tap 1 2", "s.txt:1: expected a time (seconds, frame:N or real:SECONDS), got 'soon'"},
        {"# header\n\n1 jump 1 2",
         "s.txt:3: unknown action 'jump' (expected tap, tap-screen, click, key, press-screen, move-screen, "
         "release-screen, wheel, quit or frame-time)"},
        {"1 tap 1", "s.txt:1: tap needs two numbers X Y"},
        {"1 tap-screen 1 y", "s.txt:1: tap-screen needs two numbers X Y"},
        {"1 tap 1 2 3", "s.txt:1: unexpected '3' after X Y"},
        {"1 click   # nothing to click", "s.txt:1: click needs an object path"},
        {"1 key", "s.txt:1: key needs a key name"},
        {"-1 tap 0 0", "s.txt:1: time must not be negative"},
        {"1", "s.txt:1: expected an action (tap, tap-screen, click, key, ...) after the time"},
        {"1.5s tap 0 0", "s.txt:1: expected a time (seconds, frame:N or real:SECONDS), got '1.5s'"},
        {"1 tap nan 0", "s.txt:1: tap needs two numbers X Y"},
        {"1 tap 1e300 0", "s.txt:1: tap needs two numbers X Y"},  // no float holds it (found by the fuzzer)
        {"frame:0 tap 0 0", "s.txt:1: expected a time (seconds, frame:N or real:SECONDS), got 'frame:0'"},
        {"frame:1.5 tap 0 0", "s.txt:1: expected a time (seconds, frame:N or real:SECONDS), got 'frame:1.5'"},
        {"real:-2 tap 0 0", "s.txt:1: expected a time (seconds, frame:N or real:SECONDS), got 'real:-2'"},
        {"2 frame-time 0.016", "s.txt:1: frame-time belongs to a frame: frame:N frame-time SECONDS"},
        {"frame:2 frame-time soon", "s.txt:1: frame-time needs a number of seconds, 0 or more"},
        {"1 wheel", "s.txt:1: wheel needs one number of steps"},
        {"1 quit now", "s.txt:1: quit takes nothing after it"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptAction> actions;
        auto error = InputScript::Parse(c.text, "s.txt", actions);
        ASSERT_TRUE(error.has_value()) << c.text;
        EXPECT_EQ(*error, c.message) << c.text;
    }
    ParsedScript script;
    // Here the message begins with the path and has no line number, since no line was read.
    EXPECT_EQ(InputScript::ParseFile("/nonexistent/run.txt", script), "/nonexistent/run.txt: cannot read the script (not a file)");
    // A folder opens as a stream that reads nothing; it is no empty script.
    EXPECT_EQ(InputScript::ParseFile("/tmp", script), "/tmp: cannot read the script (not a file)");
}

TEST(InputScript, ScreenTapsUseReferencePixelsAndClicksOnMissingObjectsAreLogged) {
    Scene scene;
    GameObject* hidden = scene.world.CreateObject("Panel");
    scene.world.CreateObject("Close", hidden);
    // Only the parent is switched off. The click on its child "Close" must still be refused,
    // because an object under an inactive parent is inactive too.
    hidden->SetActive(false);
    std::vector<ScriptAction> actions;
    // All three actions are due at time 0, so the single frame run below is enough to carry them
    // out.
    ASSERT_FALSE(InputScript::Parse("0 tap-screen 360 1280\n0 click Canvas/Nothing\n0 click Panel/Close\n", "s.txt",
                                    actions));
    InputScript script(std::move(actions));
    scene.world.AddSystem(&script);
    // The log settings are shared by the whole program, so the echo is switched back on after the
    // capture; otherwise later tests would run without it.
    Log::SetEchoToStderr(false);
    Log::StartCapture();
    scene.Frames(1);
    auto lines = Log::StopCapture();
    Log::SetEchoToStderr(true);
    ASSERT_EQ(scene.recorder->presses.size(), 1u);
    // Reference (360, 1280) is the bottom centre of the image: world (2, -1 - 6).
    EXPECT_NEAR(scene.recorder->presses[0].world.x, 2, 1e-4);
    // The reference image is 720 by 1280 and the screen 540 by 960, a factor of 0.75. So (360,
    // 1280) becomes screen point (270, 960) counted from the top, which is the middle of the
    // bottom edge.
    EXPECT_NEAR(scene.recorder->presses[0].world.y, -7, 1e-4);
    // A refused click is logged with its script line and does not stop the script: the second
    // refusal follows the first. The tap succeeds and logs nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{"Script line 2: click Canvas/Nothing refused: no such object",
                                               "Script line 3: click Panel/Close refused: inactive"}));
}

// A canvas with one button a player can press and one for every reason a player could not.
constexpr const char* kButtons = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "open", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [200, 100]},
     {"type": "Image", "raycastTarget": true}, {"type": "Button"}],
   "children": [{"name": "label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "OK"}]}]},
  {"name": "parked", "components": [{"type": "RectTransform", "anchoredPosition": [5000, 0], "sizeDelta": [200, 100]},
     {"type": "Image", "raycastTarget": true}, {"type": "Button"}]},
  {"name": "shrunk", "scale": [0, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
     {"type": "Image", "raycastTarget": true}, {"type": "Button"}]},
  {"name": "locked", "components": [{"type": "RectTransform", "anchoredPosition": [0, 150], "sizeDelta": [200, 100]},
     {"type": "Image", "raycastTarget": true}, {"type": "Button", "interactable": false}]},
  {"name": "under", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 100]},
     {"type": "Image", "raycastTarget": true}, {"type": "Button"}]},
  {"name": "sleeping", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
     {"type": "Image", "raycastTarget": true}, {"type": "Button"}]},
  {"name": "picture", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0]}, {"type": "Image"}]},
  {"name": "popup", "components": [{"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 300]},
     {"type": "Image", "raycastTarget": true}]}]})";

TEST(InputScript, ClickPressesOnlyWhatAPlayerCouldPressAndSaysWhyNot) {
    // Comes before the build so that the builder knows component types such as Canvas and Button
    // when it meets them in the JSON.
    RegisterUiComponents();
    Scene scene;
    SceneBuilder builder(scene.world, "buttons.json");
    builder.Build(Json::parse(kButtons), "objects[0]");
    builder.Resolve();
    builder.Commit();
    std::vector<std::string> clicked;
    // The buttons that must refuse a click get a listener too, so a press that slipped through
    // would appear in the list. "picture" is left out because it has no Button. The name is
    // captured by value, since the loop variable changes with each pass, while the list is
    // captured by reference and must outlive the frames.
    for (const char* name : {"open", "parked", "shrunk", "locked", "under", "sleeping"})
        scene.world.Find("Canvas")->FindChild(name)->GetComponent<Button>()->AddListener(
            [&clicked, name] { clicked.push_back(name); });
    std::vector<ScriptAction> actions;
    // Six clicks that must be refused come at time 0. The one that must work comes at 0.5 s, in
    // frame 31, which leaves frames for the release that makes the button click. Its path names
    // the label, a child without a Button of its own.
    ASSERT_FALSE(InputScript::Parse("0 click Canvas/parked\n0 click Canvas/shrunk\n0 click Canvas/locked\n"
                                    "0 click Canvas/under\n0 click Canvas/sleeping\n0 click Canvas/picture\n"
                                    "0.5 click Canvas/open/label\n",
                                    "s.txt", actions));
    InputScript script(std::move(actions));
    UiLayer ui;
    scene.world.AddSystem(&script);
    scene.world.AddSystem(&ui);  // the UI sees the pointer after the script pressed, as in the engine
    Log::SetEchoToStderr(false);
    Log::StartCapture();
    scene.Frames(40);
    auto lines = Log::StopCapture();
    Log::SetEchoToStderr(true);
    // The reasons follow from the JSON: "parked" sits at x = 5000, "shrunk" has scale 0, and
    // "under" shares its position with "popup", which is larger (400 by 300 against 200 by 100)
    // and comes later among the children, so it lies on top.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Script line 1: click Canvas/parked refused: off screen",
                         "Script line 2: click Canvas/shrunk refused: hidden (scale 0)",
                         "Script line 3: click Canvas/locked refused: not interactable",
                         "Script line 4: click Canvas/under refused: covered by Canvas/popup",
                         "Script line 5: click Canvas/sleeping refused: inactive",
                         "Script line 6: click Canvas/picture refused: takes no press (no button, toggle or scroll view)",
                     }));
    EXPECT_EQ(clicked, (std::vector<std::string>{"open"})) << "a press on the label reaches its button";
}

// Under a pause the game clock stands still; frames and real seconds go on, so a script can
// still press and resume.
TEST(InputScript, FramesAndRealSecondsRunOnWhileTheGameIsPaused) {
    Scene scene;
    std::vector<ScriptAction> actions;
    // One tap for each clock: frame 10, half a real second, and one second of game time.
    ASSERT_FALSE(InputScript::Parse("frame:10 tap 0 0\nreal:0.5 tap 1 1\n1 tap 2 2\n", "s.txt", actions));
    InputScript script(std::move(actions));
    scene.world.AddSystem(&script);
    // Set before the first frame, so game time stays at 0 for all 60 frames that follow.
    scene.world.time().SetTimeScale(0);
    scene.Frames(60);
    ASSERT_EQ(scene.recorder->presses.size(), 2u) << "the game-time tap waits for the game";
    EXPECT_EQ(scene.recorder->presses[0].frame, 10);
    EXPECT_EQ(scene.recorder->presses[1].frame, 31) << "frame 31 starts after 30 frames of 1/60 s";
    EXPECT_FALSE(script.finished());
    scene.world.time().SetTimeScale(1);
    // Game time starts to move only now. After 60 frames it reaches 1 s, so the waiting tap fires
    // in the 61st.
    scene.Frames(61);
    EXPECT_EQ(scene.recorder->presses.size(), 3u);
    EXPECT_TRUE(script.finished());
}

TEST(InputScript, FrameTimesAndTheEndOfARecordedRun) {
    ParsedScript parsed;
    // The input lines come after the quit line although they belong to frames 2 and 3. Lines need
    // not be written in time order.
    ASSERT_FALSE(InputScript::Parse("frame:1 frame-time 0.016\nframe:2 frame-time 0.2\nframe:3 quit\n"
                                    "frame:2 press-screen 10 20\nframe:3 release-screen 10 20\n",
                                    "rec.txt", parsed));
    InputScript script(std::move(parsed));
    EXPECT_EQ(script.FrameTimeOf(2), 0.2);
    // Frame 3 has a quit but no frame-time, so there is no recorded length for it.
    EXPECT_EQ(script.FrameTimeOf(3), std::nullopt);
    GameTime time;
    // No frame has been played yet, so the next one is frame 1 and the quit at frame 3 is still
    // ahead. Each Advance below counts as one frame.
    EXPECT_FALSE(script.EndsBefore(time));
    time.Advance(0.016);
    time.Advance(0.2);
    EXPECT_TRUE(script.EndsBefore(time)) << "two frames were played: the run ends before the third";
}

TEST(Input, TouchesWinOverTheMouseAndAQuickTouchStillPresses) {
    // The input state is static and shared between tests. It is reset here and again at the end,
    // so that no pointer is carried in or out.
    Input::Reset();
    Input::BeginFrame();
    // The mouse position is hidden while touches exist but is not lost: the last check of this
    // test finds it again.
    Input::MouseMove({10, 10});
    Input::TouchEvent(7, TouchPhase::Began, {100, 200});
    Input::TouchEvent(8, TouchPhase::Began, {300, 400});
    // Both events of finger 7 fall in one frame. The position moves to (101, 201) at once, but the
    // end is held back until the next frame; otherwise the touch would be over before the game
    // ever saw it begin.
    Input::TouchEvent(7, TouchPhase::Ended, {101, 201});  // lifted before the frame was read
    EXPECT_TRUE(Input::PressBegan());
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::PressPosition(), Vec2(101, 201)) << "the first touch, not the mouse";

    Input::BeginFrame();
    EXPECT_FALSE(Input::PressBegan());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the quick touch reports its end a frame later";
    // Finger 7 is dropped a frame after its end was reported, and finger 8 moves up to index 0. An
    // index is therefore not a lasting name for a finger; fingerId is.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The start of finger 8 was read long ago, so its end needs no holding back and it is gone
    // after the next BeginFrame.
    Input::TouchEvent(8, TouchPhase::Ended, {300, 400});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::PressPosition(), Vec2(10, 10));
    Input::Reset();
}

}  // namespace
}  // namespace ct
