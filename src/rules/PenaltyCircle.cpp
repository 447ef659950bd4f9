#include "rules/PenaltyCircle.h"

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void PenaltyCircle::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<PenaltyCircle>("PenaltyCircle")
        .Field("penalty_illustrations", &PenaltyCircle::penalty_illustrations)
        .Field("car", &PenaltyCircle::car)
        .Field("thisPenalty", &PenaltyCircle::thisPenalty)
        .Field("animDuration", &PenaltyCircle::animDuration)
        .Field("minSize", &PenaltyCircle::minSize)
        .Field("scaleSpeed", &PenaltyCircle::scaleSpeed)
        .Field("rotationPerSecond", &PenaltyCircle::rotationPerSecond);
}

std::string PenaltyCircle::IllustrationFor(const std::string& code) {
    if (code == "redlight") return "tlight_red";
    if (code == "stop") return "stop_sign";
    return code;  // "crossing", "priority", "accident" and "time" are drawn under their own names
}

void PenaltyCircle::SetPenalty(const std::string& penalty) {
    const std::string wanted = IllustrationFor(penalty);
    for (const Ref<GameObject>& picture : penalty_illustrations)
        if (picture && picture->name() == wanted) thisPenalty = picture;  // the last match wins
    if (thisPenalty) {
        thisPenalty->SetActive(true);
    } else {
        LogLine("No penalty illustration found!");
    }
    // A ring without a picture still follows its car and goes away with it, rather than
    // staying behind on the map for the rest of the level.
    StartRoutine(circleAnim());
}

Routine PenaltyCircle::circleAnim() {
    enum class Phase { Grow, Shrink, Vanish } phase = Phase::Grow;
    GameObject& marker = gameObject();
    marker.SetLocalScale({minSize, minSize, 1});

    while (true) {
        if (!car) {
            Destroy(&marker);
            co_return;
        }
        const float dt = Time::deltaTime();
        animDuration -= dt;

        GameObject* body = car->FindChild("body");
        marker.SetPosition((body ? body : car.get())->position());

        const float step = scaleSpeed * dt;
        Vec3 s = marker.localScale();
        switch (phase) {
            case Phase::Grow:
                s.x += step;
                s.y += step;
                if (s.x >= kPulseHigh) phase = Phase::Shrink;
                break;
            case Phase::Shrink:
                s.x -= step;
                s.y -= step;
                if (s.x <= kPulseLow) phase = animDuration >= 0 ? Phase::Grow : Phase::Vanish;
                break;
            case Phase::Vanish:
                s.x -= step;
                s.y -= step;
                break;
        }
        marker.SetLocalScale(s);
        if (phase == Phase::Vanish && s.x <= kGone) {
            Destroy(&marker);
            co_return;
        }

        // The ring turns; the picture turns back so that it stays upright on screen.
        const float turn = rotationPerSecond * dt;
        marker.SetLocalRotationZ(marker.localRotationZ() + turn);
        if (thisPenalty) thisPenalty->SetLocalRotationZ(thisPenalty->localRotationZ() - turn);

        co_await NextFrame{};
    }
}

}  // namespace ct
