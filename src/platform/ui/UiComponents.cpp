// The authored fields of the UI components, as scenes and templates write them.
#include "platform/ui/UiComponents.h"

#include <string>

#include "platform/render/SpriteField.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {

// The index of the matching name is cast to TextAlign, so kNames must keep the order of the
// enumerators: "MiddleLeft" is entry 3 and becomes the value 3. A new enumerator needs its name
// here and a higher loop bound.
void ReadAlignment(Text& t, const Json& j, const FieldReader& r) {
    static const char* const kNames[] = {"UpperLeft",  "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft",  "LowerCenter", "LowerRight"};
    // The match is exact, case included; a value that is no string, or a name not in the list,
    // falls through to Fail.
    if (j.is_string())
        for (int i = 0; i < 9; ++i)
            if (j.get<std::string>() == kNames[i]) {
                t.alignment = static_cast<TextAlign>(i);
                return;
            }
    r.Fail("expected an alignment, \"UpperLeft\" to \"LowerRight\"");
}

// [1500, "01:23"]: whole numbers are written in the player's style, strings as they are.
void ReadTextArgs(Text& t, const Json& j, const FieldReader& r) {
    if (!j.is_array()) r.Fail("expected a list of whole numbers and strings");
    // The list that is read replaces the args the text already holds instead of adding to them.
    t.args.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        // 1500 passes, but 1.5 and true do not: neither is an integer in JSON, so they end in
        // Fail.
        if (j[i].is_number_integer()) t.args.emplace_back(j[i].get<long long>());
        else if (j[i].is_string()) t.args.emplace_back(j[i].get<std::string>());
        else r.Index(i).Fail("expected a whole number or a string");
    }
}

// Shared by Button and Toggle. `pressed` is left out, since it is the pointer's state of the
// moment and not something to author.
template <class T>
void SelectableFields(ComponentRegistry::Builder<T>& b) {
    // Members of the base class: name the member type so the pointer converts to T's.
    b.template Field<bool>("interactable", &T::interactable)
        .template Field<Color>("normalColor", &T::normalColor)
        .template Field<Color>("pressedColor", &T::pressedColor)
        .template Field<Color>("disabledColor", &T::disabledColor);
}

}  // namespace

// The strings given here are the names that authored data and UiCall use, so renaming one breaks
// the scenes, templates and calls that mention it; renaming the C++ member alone does not.
void RegisterUiComponents() {
    // Once: registering a type again would replace the type record that live components name.
    static bool done = false;
    if (done) return;
    done = true;
    auto& reg = ComponentRegistry::Instance();
    reg.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    reg.Add<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    // `color` and `raycastTarget` belong to UIGraphic, so their pointers have the base class's
    // type; naming the field type lets them convert to Image's, as in SelectableFields.
    reg.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field<Color>("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field<bool>("raycastTarget", &Image::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect);
    // `pattern_` has no field: when args are given without a key, Refresh takes it from `text`.
    reg.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("key", &Text::key)
        .Custom("args", ReadTextArgs)
        .Field("fontSize", &Text::fontSize, Limits{0, 1000})  // glyphs are rendered at this size
        .Field<Color>("color", &Text::color)
        .Field("bold", &Text::bold)
        .Field("wrap", &Text::wrap)
        .Custom("alignment", ReadAlignment)
        .Field<bool>("raycastTarget", &Text::raycastTarget);

    // The builder is kept in a variable because SelectableFields returns nothing to chain on.
    auto button = reg.Add<Button>("Button");
    SelectableFields(button);
    // With Click registered, an authored call can press another button; Click itself does not look
    // at `interactable`.
    button.Field("onClick", &Button::onClick).Method("Click", &Button::Click);

    auto toggle = reg.Add<Toggle>("Toggle");
    SelectableFields(toggle);
    // The field writes `isOn` directly, without the graphic, the group or any calls; Toggle::Start
    // brings the first two in line. SetIsOn is open to authored calls, so a toggle whose
    // onValueChanged names another toggle's SetIsOn without an argument passes its own new state
    // on. Such a call skips the check in Toggle::Click that keeps one toggle of a group on.
    toggle.Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);

    reg.Add<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    reg.Add<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    reg.Add<RowLayout>("RowLayout").Field("items", &RowLayout::items).Field("spacing", &RowLayout::spacing);
    reg.Add<BackKey>("BackKey").Field("steps", &BackKey::steps);
    reg.Add<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    // The default argument of Play is not part of a member pointer's type, so the clip name has to
    // come from the call's argument. Stop is not registered here, so it is not open to authored
    // calls through this record.
    reg.Add<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", static_cast<void (Animation::*)(const std::string&)>(&Animation::Play));
}

}  // namespace ct
