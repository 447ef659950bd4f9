#pragma once
// UI controls: buttons, toggles with their groups, masks, scroll views and the keyframe
// animations that UI and world objects play by name.
#include <functional>
#include <string>
#include <vector>

#include "Component.h"
#include "UiCall.h"

namespace ct {

class Selectable : public Component {
public:
    bool interactable = true;
    void SetInteractable(bool on) { interactable = on; }
    bool IsInteractable() const { return interactable; }
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool pressed = false;  // held down by the pointer right now (the pressed look)
};

class Button : public Selectable {
public:
    std::vector<UiCall> onClick;                         // authored calls
    std::vector<std::function<void()>> onClickListeners; // calls added by code
    void AddListener(std::function<void()> f) { onClickListeners.push_back(std::move(f)); }
    void RemoveAllListeners() { onClickListeners.clear(); }
    // What a completed press does (also used by scripts and tests).
    void Click();
};

class ToggleGroup;

class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<ToggleGroup> group;
    Ref<GameObject> graphic;   // shown while on (the check mark)
    std::vector<UiCall> onValueChanged;
    void SetIsOn(bool on);
    void Click() { SetIsOn(group ? true : !isOn); }
    void Start() override;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Toggle*> Toggles() const;   // the toggles that name this group
    Toggle* FirstActiveToggle() const;
    void NotifyOn(Toggle* t);              // switches the others off
};

// Clips its children's drawing and hit-testing to its own rectangle.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

// Drags and wheel-scrolls `content` inside its own rectangle (the viewport).
class ScrollRect : public Component {
public:
    Ref<GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 60;
    void ScrollBy(Vec2 canvasDelta);  // clamped to the content's extent
};

// A keyframe animation clip: tracks of scale, alpha, position and active over time.
struct AnimationKey {
    float time = 0;
    Vec3 value{};
};
struct AnimationTrack {
    std::string target;        // child path, "" for the animated object itself
    std::string property;      // "scale", "alpha", "position", "anchoredPosition", "active"
    std::vector<AnimationKey> keys;
};
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};
void ReadField(const Json& j, AnimationClip& out, const FieldReader& r);

class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string playAutomatically;  // clip to play at start, "" for none
    // Plays the clip by name (the first clip when empty), from its start. Unknown: a log line.
    void Play(const std::string& name = "");
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    void Start() override;
    void Update() override;

private:
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
    void Apply(const AnimationClip& clip, float t);
};

}  // namespace ct
