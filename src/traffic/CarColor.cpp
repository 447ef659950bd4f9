/*
 * Gives the parts of a car matching sprites: the "body" part picks an index in Awake, and in Start
 * each part copies it from the body and applies it to its own availableColors. The draw has to
 * come before any part's Start, or that part would copy the undrawn -1.
 */
#include "traffic/CarColor.h"

#include "platform/core/Random.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void CarColor::Register() {
    ComponentRegistry::Instance()
        .Add<CarColor>("CarColor")
        .Field("chooseRandomly", &CarColor::chooseRandomly)
        .Field("availableColors", &CarColor::availableColors)
        .Field("colorchosen", &CarColor::colorchosen);
}

void CarColor::Awake() {
    // An index that is already set, anything but -1, is kept instead of drawn.
    if (gameObject().name() == "body" && colorchosen == -1)
        colorchosen = Random::Range(0, static_cast<int>(availableColors.size()));
}

void CarColor::Start() {
    GameObject* car = gameObject().parent();
    GameObject* body = car ? car->FindChild("body") : nullptr;
    CarColor* bodyColor = body ? body->GetComponent<CarColor>() : nullptr;
    if (!bodyColor) return;
    colorchosen = bodyColor->colorchosen;
    // A part with fewer variants than the body keeps its authored sprite rather than reading
    // past its own list.
    if (colorchosen < 0 || colorchosen >= static_cast<int>(availableColors.size())) return;
    if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->sprite = availableColors[colorchosen];
}

}  // namespace ct
