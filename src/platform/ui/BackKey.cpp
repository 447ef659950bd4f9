/*
 * On a back key press, goes through the steps in order and clicks the button of the first one
 * whose object is showing.
 */
#include "platform/ui/BackKey.h"

#include "platform/input/Input.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UiSystem.h"

namespace ct {

bool BackKey::Pressed() { return Input::GetKeyDown("Escape") || Input::GetKeyDown("AC Back"); }

void BackKey::Update() {
    if (!Pressed()) return;
    for (const Step& step : steps) {
        if (!step.when || !UiSystem::IsShowing(*step.when)) continue;
        // A showing step takes the key even if its button refuses the press, so steps after it are
        // not reached.
        if (step.press && step.press->AcceptsPress()) step.press->Click();
        return;
    }
}

void ReadField(const Json& j, BackKey::Step& out, const FieldReader& r) {
    if (!j.is_object() || !j.contains("when") || !j.contains("press")) r.Fail("expected {\"when\": PATH, \"press\": PATH}");
    ReadField(j.at("when"), out.when, r.Child("when"));
    ReadField(j.at("press"), out.press, r.Child("press"));
}

}  // namespace ct
