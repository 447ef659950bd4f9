/*
 * Keeps its own angles from Start on, so each Update writes x and z back at their starting values.
 */
#include "traffic/Rotate.h"

#include "platform/core/GameTime.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void Rotate::Register() { ComponentRegistry::Instance().Add<Rotate>("Rotate"); }

void Rotate::Start() { angle = gameObject().eulerAngles(); }

void Rotate::Update() {
    angle.y += kDegreesPerSecond * Time::deltaTime();
    gameObject().SetEulerAngles(angle);
}

}  // namespace ct
