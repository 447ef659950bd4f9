#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>

namespace ct {

namespace {

constexpr int kButtons = 3;

struct InputState {
    Vec2 mouse;
    std::array<bool, kButtons> held{};
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> up{};
    float scroll = 0;
    // The first is the oldest finger still on the screen. `liftedEarly`: it ended in the frame
    // it began; it shows as began for that frame and as ended in the next.
    struct Finger {
        Touch touch;
        bool liftedEarly = false;
    };
    std::vector<Finger> touches;
    std::vector<std::string> keysDown;
    // Between frames nobody reads the state, so events that arrive then are kept for the next
    // frame instead of being wiped by its BeginFrame (tests inject between frames).
    bool gathering = false;
    std::vector<std::function<void()>> queued;
    // Injected taps that went down last frame and go up at the next BeginFrame.
    std::vector<Vec2> releases;
};

InputState& State() {
    static InputState state;
    return state;
}

bool ValidButton(int button) { return button >= 0 && button < kButtons; }

bool SameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Runs `apply` now while a frame gathers its input, otherwise at the next BeginFrame.
template <class F>
void Deliver(F&& apply) {
    InputState& s = State();
    if (s.gathering)
        apply();
    else
        s.queued.emplace_back(std::forward<F>(apply));
}

void ApplyButton(int button, bool down, Vec2 screen) {
    InputState& s = State();
    s.mouse = screen;
    if (down) {
        if (!s.held[button]) s.down[button] = true;
        s.held[button] = true;
    } else {
        if (s.held[button]) s.up[button] = true;
        s.held[button] = false;
    }
}

void ApplyTap(Vec2 screen) {
    ApplyButton(0, true, screen);
    State().releases.push_back(screen);
}

}  // namespace

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && State().down[button]; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && State().held[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && State().up[button]; }
Vec2 Input::mousePosition() { return State().mouse; }
float Input::mouseScrollDelta() { return State().scroll; }
int Input::touchCount() { return int(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= int(touches.size())) return {};
    return touches[size_t(index)].touch;
}

bool Input::GetKeyDown(const std::string& name) {
    const auto& keys = State().keysDown;
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameKey(k, name); });
}

const std::vector<std::string>& Input::KeysDown() { return State().keysDown; }

bool Input::PressBegan() {
    if (GetMouseButtonDown(0)) return true;
    return touchCount() > 0 && GetTouch(0).phase == TouchPhase::Began;
}

Vec2 Input::PressPosition() { return touchCount() > 0 ? GetTouch(0).position : mousePosition(); }

void Input::BeginFrame() {
    InputState& s = State();
    s.down.fill(false);
    s.up.fill(false);
    s.scroll = 0;
    s.keysDown.clear();
    // Lifted fingers were reported for one frame; the others now rest until they move.
    std::erase_if(s.touches, [](const InputState::Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : s.touches) {
        f.touch.phase = f.liftedEarly ? TouchPhase::Ended : TouchPhase::Stationary;
        f.liftedEarly = false;
    }

    s.gathering = true;
    // Last frame's injected taps come up now, so a control that clicks on release still clicks.
    std::vector<Vec2> releases;
    releases.swap(s.releases);
    for (Vec2 p : releases) ApplyButton(0, false, p);
    std::vector<std::function<void()>> queued;
    queued.swap(s.queued);
    for (auto& apply : queued) apply();
}

void Input::EndFrame() { State().gathering = false; }

void Input::MouseButton(int button, bool down, Vec2 screen) {
    if (!ValidButton(button)) return;
    Deliver([=] { ApplyButton(button, down, screen); });
}

void Input::MouseMove(Vec2 screen) {
    Deliver([=] { State().mouse = screen; });
}

void Input::MouseWheel(float steps) {
    Deliver([=] { State().scroll += steps; });
}

void Input::TouchEvent(int fingerId, TouchPhase phase, Vec2 screen) {
    Deliver([=] {
        auto& touches = State().touches;
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const InputState::Finger& f) { return f.touch.fingerId == fingerId; });
        if (phase == TouchPhase::Began) {
            // A finger that begins again (its end was lost) starts over at the back.
            if (it != touches.end()) touches.erase(it);
            touches.push_back({Touch{fingerId, screen, TouchPhase::Began}});
            return;
        }
        if (it == touches.end()) return;  // moves and ends of a finger we never saw begin
        it->touch.position = screen;
        // A touch that began this frame keeps reading as began until the frame is over, so a
        // quick tap or move does not hide the press.
        if (it->touch.phase == TouchPhase::Began) {
            if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) it->liftedEarly = true;
            return;
        }
        it->touch.phase = phase;
    });
}

void Input::Key(const std::string& name) {
    Deliver([name] { State().keysDown.push_back(name); });
}

void Input::InjectTap(Vec2 screen) {
    Deliver([=] { ApplyTap(screen); });
}

void Input::ConsumePress() {
    InputState& s = State();
    s.down[0] = false;
    for (auto& f : s.touches)
        if (f.touch.phase == TouchPhase::Began) f.touch.phase = f.liftedEarly ? TouchPhase::Ended : TouchPhase::Stationary;
}

void Input::Reset() { State() = InputState{}; }

}  // namespace ct
