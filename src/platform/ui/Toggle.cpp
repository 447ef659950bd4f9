/*
 * Keeps a toggle's state, its graphic and its group in step. Click goes through SetIsOn, which has
 * the group switch the others off before this toggle's own calls go out.
 */
#include "platform/ui/UIControls.h"

#include "platform/core/World.h"

namespace ct {

void Toggle::Start() {
    if (graphic) graphic->SetActive(isOn);
    if (isOn && group) group->NotifyOn(this);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Stored before anything is told, so a call that sets the same state again returns at once
    // instead of looping.
    isOn = on;
    if (graphic) graphic->SetActive(on);
    if (on && group) group->NotifyOn(this);
    std::vector<UiCall> calls = onValueChanged;
    auto listeners = onValueChangedListeners;
    for (UiCall c : calls) {
        if (c.argument.is_null()) c.argument = on;
        c.Invoke();
    }
    for (auto& f : listeners) f(on);
}

void Toggle::Click() {
    if (group && isOn && !group->allowSwitchOff) return;
    SetIsOn(!isOn);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (GameObject* root : gameObject().world().roots())
        for (Toggle* t : root->GetComponentsInChildren<Toggle>(true))
            if (t->group.get() == this) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->isOn) return t;
    return nullptr;
}

void ToggleGroup::NotifyOn(Toggle* on) {
    // Switching off never notifies the group, so this does not recurse through NotifyOn.
    for (Toggle* t : Toggles())
        if (t != on) t->SetIsOn(false);
}

}  // namespace ct
