#pragma once
// UI elements that draw: images and texts. `raycastTarget` lets the element take presses
// (and block those beneath it).
#include "platform/core/Component.h"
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

class Text : public UIGraphic {
public:
    std::string text;           // may hold <color=...> tags
    int fontSize = 36;          // canvas units
    bool bold = false;
    bool wrap = true;
    TextAlign alignment = TextAlign::MiddleCenter;
    Text() { raycastTarget = false; }
    void SetText(std::string t) { text = std::move(t); }
    void DrawUI(Draw2D& draw) override;
    void DrawAt(Draw2D& draw, const UiFrame& frame) override;
};

}  // namespace ct
