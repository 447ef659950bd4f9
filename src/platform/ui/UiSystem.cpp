/*
 * Draws the canvas trees and turns mouse input into presses, drags, clicks and wheel scrolling on
 * controls. Drawing and hit testing walk the same roots in the same order with the same frames, so
 * what is drawn last is also what a press finds first. ControlFor then climbs from the picture
 * that was hit to the control that owns it. A gesture lives in gPointer between frames: Press
 * starts it, Hold updates it or turns it into a drag, and Release ends it, perhaps with a click.
 * PressRefusal runs the same hit test and climb without pressing anything.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/lang/Localization.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {

// How far (canvas units) a press on a button inside a scroll view may travel before it turns
// into a drag of the scroll view: a finger that swipes a shop list has not meant the button.
constexpr float kDragThreshold = 12;

// The roots of the UI trees, in drawing order: active canvases that are not inside another
// canvas, by sorting order (ties in tree order).
std::vector<GameObject*> CanvasRoots(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        const GameObject* p = c->gameObject().parent();
        bool nested = false;
        // Any canvas above counts, even a disabled one, so a canvas inside a disabled canvas does
        // not become a root and disappears along with it.
        for (; p && !nested; p = p->parent()) nested = p->GetComponent<Canvas>() != nullptr;
        if (!nested) canvases.push_back(c);
    }
    // Stability matters: with orders 0, 1, 0 the two zeros keep the order they were found in, and
    // both the picture and the hit test depend on that.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> out;
    for (Canvas* c : canvases) out.push_back(&c->gameObject());
    return out;
}

// Each root starts from this frame in reference units; the root's own RectTransform is not
// consulted. Conversion to screen units is left to Canvas.
const UiFrame kCanvasFrame{{1, 1}, {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight}};

Mask* ActiveMask(const GameObject& o) {
    Mask* m = o.GetComponent<Mask>();
    return m && m->enabled() ? m : nullptr;
}

// Draws the object's own graphics, then its children in order, so children cover their parent and
// later siblings cover earlier ones. A hidden frame or an inactive child ends the walk for its
// whole subtree.
void DrawTree(GameObject& o, const UiFrame& frame, Draw2D& draw) {
    if (frame.Hidden()) return;
    Mask* mask = ActiveMask(o);
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<UIGraphic*>(c.get());
        if (!g || !g->enabled() || !g->IsAlive()) continue;
        if (mask && !mask->showMaskGraphic) continue;
        g->DrawAt(draw, frame);
    }
    // Pushed after the object's own graphics, so the mask clips its children but not itself. The
    // pop below must match it, or later siblings would be clipped too.
    if (mask) draw.PushClip(Canvas::CanvasRectToScreen(frame.CanvasRect()));
    for (GameObject* child : o.children())
        if (child->activeInHierarchy()) DrawTree(*child, RectTransform::ChildFrame(frame, *child), draw);
    if (mask) draw.PopClip();
}

// The last raycast target under the point in drawing order, so the topmost one.
void HitTree(GameObject& o, const UiFrame& frame, Vec2 point, GameObject*& hit) {
    if (frame.Hidden()) return;
    Rect screen = Canvas::CanvasRectToScreen(frame.CanvasRect());
    bool inside = screen.Contains(point);
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<UIGraphic*>(c.get());
        // Overwrites any earlier hit. Children are visited after this, and without a mask they can
        // be hit even outside their parent's rectangle.
        if (g && g->enabled() && g->raycastTarget && inside) hit = &o;
    }
    // A mask hides its children's parts outside it from the pointer as well as from view.
    if (ActiveMask(o) && !inside) return;
    for (GameObject* child : o.children())
        if (child->activeInHierarchy()) HitTree(*child, RectTransform::ChildFrame(frame, *child), point, hit);
}

// What takes a press on `hit`: the first enabled button, toggle or scroll view on it or above it
// inside its canvas.
Component* ControlFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // A disabled control is passed over and the climb goes on, whereas an enabled one that
            // refuses presses is still returned, which lets Press swallow the press.
            if (!c->enabled()) continue;
            if (dynamic_cast<Selectable*>(c.get()) || dynamic_cast<ScrollRect*>(c.get())) return c.get();
        }
        // Checked after the canvas object's own components, so a control sitting on the canvas
        // itself is still found.
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

ScrollRect* ScrollRectAbove(GameObject* o) {
    for (; o; o = o->parent()) {
        ScrollRect* s = o->GetComponent<ScrollRect>();
        if (s && s->enabled()) return s;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// A null `o` gives false, so a pointer over nothing counts as being off the control.
bool IsAncestorOrSelf(const GameObject* maybeAncestor, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == maybeAncestor) return true;
    return false;
}

// At most one of `pressed` and `dragging` is set: Press fills one, and Hold clears the first
// before it sets the second. Both points are in screen units.
struct PointerState {
    Ref<Selectable> pressed;
    Ref<ScrollRect> dragging;
    Vec2 start;
    Vec2 last;
};
PointerState gPointer;

void ReleasePressedLook() {
    if (Selectable* s = gPointer.pressed.get()) s->pressed = false;
    gPointer.pressed.reset();
}

// Divides by the canvas scale and flips y, as the two spaces count it in opposite directions: at
// scale 2, a screen move of (10, 20) becomes (5, -10).
Vec2 ScreenDeltaToCanvas(Vec2 d) {
    float s = Canvas::Scale();
    return {d.x / s, -d.y / s};
}

void Press(World& world, Vec2 pos) {
    ReleasePressedLook();
    gPointer.dragging.reset();
    gPointer.start = gPointer.last = pos;
    Component* control = ControlFor(UiSystem::HitTest(world, pos));
    if (auto* s = dynamic_cast<Selectable*>(control)) {
        // A control that is switched off swallows the press: nothing beneath it reacts.
        if (!s->AcceptsPress()) return;
        gPointer.pressed = Ref<Selectable>(s);
        s->pressed = true;
    } else if (auto* sr = dynamic_cast<ScrollRect*>(control)) {
        gPointer.dragging = Ref<ScrollRect>(sr);
    }
}

// Runs on held frames after the one with the press. Past the threshold the press is given up for
// good, so letting go after a drag does not click.
void Hold(World& world, Vec2 pos) {
    if (Selectable* s = gPointer.pressed.get()) {
        Vec2 travelled = ScreenDeltaToCanvas(pos - gPointer.start);
        ScrollRect* sr = ScrollRectAbove(s->gameObject().parent());
        if (sr && travelled.Length() > kDragThreshold) {
            ReleasePressedLook();
            gPointer.dragging = Ref<ScrollRect>(sr);
            // Rewinds to the start so the scroll below includes the distance spent reaching the
            // threshold: a first move of 20 units scrolls by 20, not by 8.
            gPointer.last = gPointer.start;
        } else {
            // Only the look changes here. The control stays remembered, so sliding off and back on
            // shows it pressed again.
            s->pressed = s->AcceptsPress() && IsAncestorOrSelf(&s->gameObject(), UiSystem::HitTest(world, pos));
        }
    }
    if (ScrollRect* sr = gPointer.dragging.get()) {
        if (sr->isActiveAndEnabled()) sr->ScrollBy(ScreenDeltaToCanvas(pos - gPointer.last));
    }
    // Advances even while the scroll view is inactive, so it does not jump by the missed distance
    // once it is active again.
    gPointer.last = pos;
}

void Release(World& world, Vec2 pos) {
    // Copied first, because ReleasePressedLook empties the shared handle.
    Ref<Selectable> s = gPointer.pressed;
    ReleasePressedLook();
    gPointer.dragging.reset();
    if (!s || !s->AcceptsPress()) return;
    // The click counts only if the pointer is let go over the control or something inside it.
    if (!IsAncestorOrSelf(&s->gameObject(), UiSystem::HitTest(world, pos))) return;
    if (auto* b = dynamic_cast<Button*>(s.get()))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(s.get()))
        t->Click();
}

// Scrolls one axis only, and vertical wins when both are on: one step up at sensitivity 20 scrolls
// by (0, -20).
void Wheel(World& world, Vec2 pos, float steps) {
    ScrollRect* sr = ScrollRectAbove(UiSystem::HitTest(world, pos));
    if (!sr) return;
    // Wheel up brings the earlier part of the list (the top, or the left) into view.
    if (sr->vertical)
        sr->ScrollBy({0, -steps * sr->scrollSensitivity});
    else if (sr->horizontal)
        sr->ScrollBy({steps * sr->scrollSensitivity, 0});
}

}  // namespace

void UiSystem::RefreshTexts(World& world) {
    static unsigned refreshedFor = 0;
    // Makes the call cheap enough to repeat: the tree is walked only when the generation differs
    // from the one last handled.
    if (refreshedFor == Localization::Generation()) return;
    refreshedFor = Localization::Generation();
    std::vector<GameObject*> stack(world.roots().begin(), world.roots().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (auto* text = o->GetComponent<Text>()) text->Refresh();
        stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
}

void UiSystem::ProcessPointer(World& world) {
    Vec2 pos = Input::mousePosition();
    bool down = Input::GetMouseButtonDown(0);
    if (down) Press(world, pos);
    // Skipped in the frame of the press, while a release in that same frame is still handled
    // below, so a very quick tap clicks.
    if (!down && Input::GetMouseButton(0)) Hold(world, pos);
    if (Input::GetMouseButtonUp(0)) Release(world, pos);
    if (float steps = Input::mouseScrollDelta(); steps != 0) Wheel(world, pos, steps);
}

void UiSystem::ResetPointer() {
    // Must come before the state is overwritten, or the control would keep its pressed look with
    // nothing left to clear it.
    ReleasePressedLook();
    gPointer = PointerState{};
}

void UiSystem::Draw(World& world, Draw2D& draw) {
    Canvas::SetGameSize(draw.Device().GameSize());
    // Clips the caller had pushed stay; only those left above this depth are popped at the end.
    int clipDepth = draw.ClipDepth();
    for (GameObject* root : CanvasRoots(world)) DrawTree(*root, kCanvasFrame, draw);
    while (draw.ClipDepth() > clipDepth) draw.PopClip();
}

GameObject* UiSystem::HitTest(World& world, Vec2 screenPoint) {
    GameObject* hit = nullptr;
    // `hit` carries over from root to root, so a canvas with a higher sorting order wins.
    for (GameObject* root : CanvasRoots(world)) HitTree(*root, kCanvasFrame, screenPoint, hit);
    return hit;
}

std::optional<Vec2> UiSystem::ScreenCenterOf(const GameObject& element) {
    bool underCanvas = false;
    for (const GameObject* o = &element; o && !underCanvas; o = o->parent()) underCanvas = o->GetComponent<Canvas>();
    if (!underCanvas || !RectTransform::Of(element)) return std::nullopt;
    return Canvas::CanvasRectToScreen(RectTransform::FrameOf(element).CanvasRect()).Center();
}

namespace {
bool OnScreen(Vec2 point) {
    const Vec2 screen = Canvas::GameSize();
    return Rect{0, 0, screen.x, screen.y}.Contains(point);
}
}  // namespace

// Looks at the centre only and ignores masks and covering elements, which PressRefusal does take
// into account.
bool UiSystem::IsShowing(const GameObject& element) {
    if (!element.activeInHierarchy()) return false;
    const std::optional<Vec2> centre = ScreenCenterOf(element);
    return centre && !RectTransform::FrameOf(element).Hidden() && OnScreen(*centre);
}

// Tests run from the element itself outwards, and the first failure names the reason. A label
// inside a button is judged by that button, since ControlFor climbs.
std::optional<std::string> UiSystem::PressRefusal(World& world, const GameObject& element) {
    if (!element.activeInHierarchy()) return "inactive";
    const std::optional<Vec2> centre = ScreenCenterOf(element);
    if (!centre) return "not a UI element";
    if (RectTransform::FrameOf(element).Hidden()) return "hidden (scale 0)";
    if (!OnScreen(*centre)) return "off screen";
    Component* control = ControlFor(const_cast<GameObject*>(&element));
    if (!control) return "takes no press (no button, toggle or scroll view)";
    GameObject* hit = HitTest(world, *centre);
    if (!hit) return "nothing there takes a press (outside its mask, or no picture takes presses)";
    // Compares controls, not objects: a hit on a button's own label still resolves to the button.
    // If the hit has no control, the covering picture itself is named.
    if (Component* taker = ControlFor(hit); taker != control)
        return "covered by " + (taker ? taker->gameObject().Path() : hit->Path());
    if (auto* s = dynamic_cast<Selectable*>(control); s && !s->AcceptsPress()) return "not interactable";
    return std::nullopt;
}

TextRenderer& UiSystem::TextRendererFor(Draw2D& draw) {
    static std::unique_ptr<TextRenderer> renderer;
    static Draw2D* owner = nullptr;
    static std::uint64_t rendererId = 0;
    if (!renderer || owner != &draw || rendererId != draw.Device().RendererId()) {
        // Destroys the old renderer before the new one is built; assignment alone would have both
        // alive for a moment. References handed out earlier are invalid from here on.
        renderer.reset();
        renderer = std::make_unique<TextRenderer>(&draw);
        owner = &draw;
        rendererId = draw.Device().RendererId();
    }
    return *renderer;
}

}  // namespace ct
