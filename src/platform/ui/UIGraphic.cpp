/*
 * Draws images and texts into the rectangle that the element's frame gives on screen. DrawUI works
 * the frame out itself and hands over to DrawAt, which a tree walk calls directly. A text's
 * setters change its source, and Refresh rebuilds the drawn string from it only when the language
 * generation differs from the one last used.
 */
#include "platform/ui/UIGraphic.h"

#include <cmath>

#include "platform/lang/Localization.h"
#include "platform/render/Draw2D.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

Color Image::DrawColor() const {
    // A button or toggle tints the first image of its own object (its target graphic).
    const Selectable* s = GetComponent<Selectable>();
    if (s && GetComponent<Image>() == this) return Multiply(color, s->CurrentTint());
    return color;
}

void Image::DrawUI(Draw2D& draw) { DrawAt(draw, RectTransform::FrameOf(gameObject())); }

void Image::DrawAt(Draw2D& draw, const UiFrame& frame) {
    Color c = DrawColor();
    if (c.a <= 0) return;
    Rect r = Canvas::CanvasRectToScreen(frame.CanvasRect());
    if (r.IsEmpty()) return;
    if (preserveAspect && sprite) {
        Vec2 px = sprite.PixelSize();
        if (px.x > 0 && px.y > 0) {
            // The largest rectangle of the sprite's shape inside ours, centred.
            float s = std::min(r.w / px.x, r.h / px.y);
            // A 200 x 100 sprite in a 300 x 300 rectangle gets s = 1.5, so it is drawn 300 x 150
            // and starts 75 pixels lower.
            Vec2 fit = px * s;
            r = {r.x + (r.w - fit.x) * 0.5f, r.y + (r.h - fit.y) * 0.5f, fit.x, fit.y};
        }
    }
    draw.DrawImage(sprite ? &sprite : nullptr, r, c, Clamp01(fillAmount));
}

void Text::SetText(std::string t) {
    text = std::move(t);
    // All three sources must go: leftover args alone would make Refresh take the new text for a
    // pattern.
    key.clear();
    args.clear();
    pattern_.clear();
}

void Text::SetKey(std::string entry, std::vector<TextArg> values) {
    key = std::move(entry);
    args = std::move(values);
    pattern_.clear();
    // With the old stamp left in place, Refresh would return early and keep showing the previous
    // entry or values.
    resolvedFor_ = 0;
    Refresh();
}

void Text::SetArgs(std::vector<TextArg> values) {
    // The pattern has to be saved before the first fill, because Refresh overwrites `text` with
    // the result and the placeholders would be lost.
    if (key.empty() && pattern_.empty()) pattern_ = text;
    args = std::move(values);
    resolvedFor_ = 0;
    Refresh();
}

void Text::SetPattern(std::string pattern, std::vector<TextArg> values) {
    key.clear();
    pattern_ = std::move(pattern);
    args = std::move(values);
    resolvedFor_ = 0;
    Refresh();
}

void Text::Refresh() {
    // Authored with args and no key: the authored text is the pattern.
    if (key.empty() && pattern_.empty() && !args.empty()) pattern_ = text;
    if (key.empty() && pattern_.empty()) return;
    if (resolvedFor_ == Localization::Generation()) return;
    Localization& lang = Localization::Instance();
    text = key.empty() ? lang.Format(pattern_, args) : lang.Translate(key, args);
    resolvedFor_ = Localization::Generation();
}

void Text::DrawUI(Draw2D& draw) { DrawAt(draw, RectTransform::FrameOf(gameObject())); }

void Text::DrawAt(Draw2D& draw, const UiFrame& f) {
    Refresh();
    if (text.empty() || color.a <= 0) return;
    Rect r = Canvas::CanvasRectToScreen(f.CanvasRect());
    // A growing pop-up grows its texts with it.
    int pixels = int(std::lround(float(fontSize) * Canvas::Scale() * std::fabs(f.scale.y)));
    if (pixels < 1 || r.w <= 0) return;
    // TextAlign runs in rows of three, left to right and top to bottom: MiddleRight is 5, so 5 % 3
    // = 2 picks Right and 5 / 3 = 1 picks Middle.
    int a = static_cast<int>(alignment);
    static constexpr HAlign kH[] = {HAlign::Left, HAlign::Center, HAlign::Right};
    static constexpr VAlign kV[] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
    UiSystem::TextRendererFor(draw).DrawText(text, r, pixels, color, kH[a % 3], kV[a / 3], wrap, bold);
}

}  // namespace ct
