#include "platform/ui/UIControls.h"

namespace ct {

Color Selectable::CurrentTint() const {
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::Click() {
    // Copies: a call may switch scenes or clear the listeners of this very button.
    std::vector<UiCall> calls = onClick;
    auto listeners = onClickListeners;
    for (const UiCall& c : calls) c.Invoke();
    for (auto& f : listeners) f();
}

}  // namespace ct
