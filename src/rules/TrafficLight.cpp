#include "rules/TrafficLight.h"

#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void TrafficLight::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<TrafficLight>("TrafficLight")
        .Field("states", &TrafficLight::states)
        .Field("color", &TrafficLight::color)
        .Field("times", &TrafficLight::times)
        .Field("initialColor", &TrafficLight::initialColor)
        .Field("currentCooldown", &TrafficLight::currentCooldown);
}

namespace {
bool ValidColour(int c) { return c >= 0 && c <= 2; }
}  // namespace

void TrafficLight::SetColor(int c, const char* by) {
    if (!started_) {  // reported when the light starts
        color = c;
        colorGiven_ = true;
        return;
    }
    if (c == color) return;
    color = c;
    EventLog::Emit("light", {{"light", gameObject().Path()}, {"color", c}, {"by", by}});
}

void TrafficLight::Start() {
    // A controller that started before this light has already given the junction's opening
    // colours; the light's own start must not undo them.
    if (!colorGiven_) color = initialColor;
    started_ = true;
    EventLog::Emit("light", {{"light", gameObject().Path()}, {"color", color}, {"by", colorGiven_ ? "controller" : "start"}});
    currentCooldown = ValidColour(initialColor) ? times[static_cast<size_t>(initialColor)] : 0;
    StartRoutine(work());
}

void TrafficLight::Update() {
    // Colours come from authored data and from controllers; one outside 0..2 has no picture.
    if (!ValidColour(color)) return;
    if (!renderer_) renderer_ = GetComponent<SpriteRenderer>();
    const Sprite& shown = states[static_cast<size_t>(color)];
    if (SpriteRenderer* renderer = renderer_.get(); renderer && !(renderer->sprite == shown)) renderer->sprite = shown;
}

Routine TrafficLight::work() {
    for (;;) {
        currentCooldown -= Time::deltaTime();
        if (currentCooldown > 0) {
            co_await NextFrame{};
            continue;
        }
        // Only green and red end on their own: a light set to yellow from outside waits for
        // whoever set it, and its countdown keeps running below zero meanwhile.
        if (color == kRed) {
            SetColor(kYellow, "cycle");
            co_await WaitSeconds{times[kYellow]};
            SetColor(kGreen, "cycle");
            currentCooldown = times[kGreen];
        } else if (color == kGreen) {
            SetColor(kYellow, "cycle");
            co_await WaitSeconds{times[kYellow]};
            SetColor(kRed, "cycle");
            currentCooldown = times[kRed];
        }
        co_await NextFrame{};
    }
}

}  // namespace ct
