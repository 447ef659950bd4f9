#pragma once
// UI elements that draw: images and texts. `raycastTarget` lets the element take presses
// (and block those beneath it).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/lang/MessageFormat.h"
#include "platform/render/Sprite.h"

namespace ct {

class Draw2D;
struct UiFrame;

class UIGraphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    virtual void DrawUI(Draw2D& draw) = 0;
    // The same with the element's frame already known (the UI system's tree walk).
    virtual void DrawAt(Draw2D& draw, const UiFrame& frame) = 0;
};

class Image : public UIGraphic {
public:
    Sprite sprite;              // none: a plain rectangle of `color`
    float fillAmount = 1;       // horizontal fill from the left, 0 to 1
    bool preserveAspect = false;
    void DrawUI(Draw2D& draw) override;
    void DrawAt(Draw2D& draw, const UiFrame& frame) override;
    // `color`, tinted by the button or toggle on the same object when this is its graphic.
    Color DrawColor() const;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

// A text is one of three things: plain text, shown as it is; a catalogue entry (`key`), shown
// in the player's language; or a pattern of the program's own with numbers in it ("{0}",
// "<color=red>{0}</color>/{1}"), whose numbers are written the way the player's language
// writes them. The last two follow a change of language by themselves.
class Text : public UIGraphic {
public:
    std::string text;            // what is drawn; may hold <color=...> tags
    std::string key;             // authored: the catalogue entry to show (empty: `text` is shown)
    std::vector<TextArg> args;   // authored: the values of the entry's {0}, {1} ...; with no
                                 // key, `text` is a pattern that they fill
    int fontSize = 36;           // canvas units
    bool bold = false;
    bool wrap = true;
    TextAlign alignment = TextAlign::MiddleCenter;
    Text() { raycastTarget = false; }

    void SetText(std::string t);  // plain text
    void SetKey(std::string entry, std::vector<TextArg> values = {});
    void SetArgs(std::vector<TextArg> values);  // the same entry or pattern, new values
    void SetPattern(std::string pattern, std::vector<TextArg> values);
    void SetNumber(long long n) { SetPattern("{0}", {n}); }

    // Brings `text` up to date with the language in use; drawing and enabling do it.
    void Refresh();
    void OnEnable() override { Refresh(); }
    void DrawUI(Draw2D& draw) override;
    void DrawAt(Draw2D& draw, const UiFrame& frame) override;

private:
    std::string pattern_;        // the pattern while args fill one (no key)
    unsigned resolvedFor_ = 0;   // the language generation `text` was made for
};

}  // namespace ct
