#include "traffic/ShadowPosition.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void ShadowPosition::Register() {
    ComponentRegistry::Instance().Add<ShadowPosition>("ShadowPosition").Field("drop_shadow", &ShadowPosition::drop_shadow);
}

void ShadowPosition::Start() {
    GameObject* body = gameObject().FindChild("body");
    GameObject* s = gameObject().world().CreateObject("shadow", body);
    s->SetLocalScale({1, 1, 1});
    s->SetLocalEulerAngles({0, 0, 0});
    s->SetLocalPosition({0, 0, 0});
    auto* renderer = s->AddComponent<SpriteRenderer>();
    if (auto* bodySprite = body ? body->GetComponent<SpriteRenderer>() : nullptr) renderer->sprite = bodySprite->sprite;
    renderer->sortingOrder = 1;  // under the body, which draws at 2 by default
    renderer->color = {0, 0, 0, 0.25f};
    shadow = Ref<GameObject>(s);
}

void ShadowPosition::Update() {
    if (!shadow) return;
    angle = NormalizeAngle(gameObject().rotationZ());
    shadow->SetLocalPosition(Vec3(CalculateShadowPosition(angle), 0));
}

float ShadowPosition::NormalizeAngle(float degrees) {
    // Stepping by 360 would never end for an infinite angle, and barely moves a huge one:
    // those are left to the range check of CalculateShadowPosition or folded first.
    if (!std::isfinite(degrees)) return degrees;
    if (std::fabs(degrees) > 3600.0f) degrees = std::fmod(degrees, 360.0f);
    while (degrees < 0) degrees += 360.0f;
    while (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

Vec2 ShadowPosition::CalculateShadowPosition(float angle, float d) {
    // Offsets at the four axis headings put the shadow d below the car on screen; between
    // them the offset runs along a straight line.
    if (angle >= 0 && angle < 90) {
        float t = angle / 90.0f;
        return {Lerp(0, -d, t), Lerp(-d, 0, t)};
    }
    if (angle >= 90 && angle < 180) {
        float t = (angle - 90.0f) / 90.0f;
        return {Lerp(-d, 0, t), Lerp(0, d, t)};
    }
    if (angle >= 180 && angle < 270) {
        float t = (angle - 180.0f) / 90.0f;
        return {Lerp(0, d, t), Lerp(d, 0, t)};
    }
    if (angle >= 270 && angle < 360) {
        float t = (angle - 270.0f) / 90.0f;
        return {Lerp(d, 0, t), Lerp(0, -d, t)};
    }
    LogLine("ShadowPosition(): Unproperly called angle (", angle, ").");
    return {0, 0};
}

}  // namespace ct
