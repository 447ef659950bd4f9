#pragma once
// UI controls: buttons, toggles with their groups, masks, scroll views and the keyframe
// animations that UI and world objects play by name.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiCall.h"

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
    // The tint of the control's graphic: disabled, pressed or normal.
    Color CurrentTint() const;
    // Off, or on an inactive object: presses do nothing (and still stop at it).
    bool AcceptsPress() const { return interactable && isActiveAndEnabled(); }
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
    std::vector<UiCall> onValueChanged;  // an authored call without an argument gets isOn
    std::vector<std::function<void(bool)>> onValueChangedListeners;
    void AddListener(std::function<void(bool)> f) { onValueChangedListeners.push_back(std::move(f)); }
    // Shows the graphic while on; switching on tells the group. Calls go out on a change only.
    void SetIsOn(bool on);
    // A completed press: flips, except that a toggle of a group that must keep one on stays on.
    void Click();
    void Start() override;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Toggle*> Toggles() const;   // the toggles that name this group, in tree order
                                            // (inactive ones too: a closed settings panel)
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
    // Moves the content back inside the viewport (own rectangle) on the scrolling axes: content
    // larger than the viewport covers it, smaller content sits at its top (or left) edge.
    void Clamp();
};

// A keyframe animation clip: tracks of scale, alpha, position and active over time.
struct AnimationKey {
    float time = 0;
    Vec3 value{};
    int count = 3;  // how many of x, y, z the key gives (position keeps an unnamed z)
};
// What a track moves; read from its "property" name when the clip is read.
enum class AnimatedProperty { Scale, Alpha, Position, AnchoredPosition, Active };
struct AnimationTrack {
    std::string target;        // child path, "" for the animated object itself
    std::string property;      // "scale", "alpha", "position", "anchoredPosition", "active"
    AnimatedProperty what = AnimatedProperty::Scale;  // the same, as the frame step reads it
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
    bool IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }
    float time() const { return time_; }
    // Puts every track of a clip at time t (used by Play and the frame step; tests too).
    void Sample(const std::string& name, float t);
    void Start() override;
    void Update() override;

private:
    const AnimationClip* playing_ = nullptr;
    float time_ = 0;
    // The objects the tracks of `targetsOf_` moved last, one per track: looked up by path once,
    // not every frame (a map's object has hundreds of children to compare names with).
    const AnimationClip* targetsOf_ = nullptr;
    std::vector<Ref<GameObject>> targets_;
    void Apply(const AnimationClip& clip, float t);
    GameObject* TargetOf(const AnimationClip& clip, size_t track);
};

}  // namespace ct
