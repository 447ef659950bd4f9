/*
 * Chooses the sprite a person shows. Update copies the parent Pedestrian's move flag into
 * isWalking, ChangeDirection points sprites at the frames for a direction, and the Anim routine
 * reads both to set the picture. Start looks up the renderer before it starts Anim, which uses it.
 */
#include "actors/PedestrianAnimation.h"

#include "actors/Pedestrian.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void PedestrianAnimation::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<PedestrianAnimation>("PedestrianAnimation")
        .Field("left", &PedestrianAnimation::left)
        .Field("right", &PedestrianAnimation::right)
        .Field("top", &PedestrianAnimation::top)
        .Field("bot", &PedestrianAnimation::bot)
        .Field("idle", &PedestrianAnimation::idle);
}

void PedestrianAnimation::Start() {
    SR = GetComponent<SpriteRenderer>();
    ChangeDirection(direction);
    StartRoutine(Anim());
}

void PedestrianAnimation::Update() {
    GameObject* root = gameObject().parent();
    // Looks the person up again when the parent changes, and also while none is found or the
    // earlier one is gone.
    if (root != personOf_ || !person_) {
        personOf_ = root;
        person_ = root ? root->GetComponent<Pedestrian>() : nullptr;
    }
    const Pedestrian* person = person_.get();
    isWalking = person && person->move;
}

void PedestrianAnimation::ChangeDirection(int dir) {
    direction = dir;
    switch (dir) {
        case 1: sprites = &right; break;
        case 2: sprites = &bot; break;
        case 3: sprites = &left; break;
        default: sprites = &top; break;
    }
}

Routine PedestrianAnimation::Anim() {
    size_t frame = 0;  // kept across direction changes: the stride goes on
    for (;;) {
        if (!isWalking || sprites->empty()) {
            // ChangeDirection stores whatever number it is given, so the index into the four
            // standing pictures is checked here.
            if (SR && direction >= 0 && direction < 4) SR->sprite = idle[static_cast<size_t>(direction)];
            co_await NextFrame{};
            continue;
        }
        // The direction may have changed during the wait, and the new list can be shorter.
        if (frame >= sprites->size()) frame = 0;
        if (SR) SR->sprite = (*sprites)[frame];
        frame = (frame + 1) % sprites->size();
        GameObject* root = gameObject().parent();
        auto* person = root ? root->GetComponent<Pedestrian>() : nullptr;
        const float speed = person ? person->speed : 0.25f;
        // Faster people step faster: at speed 0.25 a frame lasts 0.1 seconds, at 0.5 it lasts
        // 0.05.
        co_await WaitSeconds{0.025 / speed};
        co_await NextFrame{};
    }
}

}  // namespace ct
