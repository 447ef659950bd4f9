#include "rules/CarPenalty.h"

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "level/IngameInterface.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/PenaltyCircle.h"

namespace ct {

namespace {

constexpr float kPenaltyVolume = 0.7f;

AudioManager* FindAudio() {
    GameObject* holder = Find("AudioManager");
    return holder ? holder->GetComponent<AudioManager>() : nullptr;
}

GameManager* FindManager() {
    GameObject* holder = Find("GameManager");
    return holder ? holder->GetComponent<GameManager>() : nullptr;
}

IngameInterface* FindHud() {
    GameObject* canvas = Find("Canvas");
    return canvas ? canvas->GetComponent<IngameInterface>() : nullptr;
}

void Vibrate(CarPenalty::Rule::Buzz buzz) {
    using Buzz = CarPenalty::Rule::Buzz;
    switch (buzz) {
        case Buzz::None: break;
        case Buzz::Short: AndroidVibration::CreateOneShot(150, 50); break;
        case Buzz::Long: AndroidVibration::CreateOneShot(300, 75); break;
        // Four quick pulses, like a clock running out.
        case Buzz::Ticking: AndroidVibration::CreateWaveform({0, 50, 10, 50, 10, 50, 10, 50, 10}, -1); break;
    }
}

}  // namespace

void CarPenalty::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<CarPenalty>("CarPenalty")
        .Field("penaltyCircle", &CarPenalty::penaltyCircle)
        .Field("activeCircle", &CarPenalty::activeCircle);
}

CarPenalty::Rule CarPenalty::RuleFor(const std::string& code) {
    using Buzz = Rule::Buzz;
    if (code == "redlight") return {5, "bad2", Buzz::Long};
    if (code == "crossing") return {3, "bad1", Buzz::Short};
    if (code == "stop") return {5, "bad2", Buzz::Long};
    if (code == "priority") return {5, "bad1", Buzz::Short};
    if (code == "accident") return {0, "bad1", Buzz::None};  // the crash itself is the punishment
    if (code == "time") return {3, "ticking", Buzz::Ticking};
    return {5, nullptr, Buzz::None};
}

// The list is not cleared here: a rule may charge a car in the very frame it was created,
// before its first frame, and that entry must still hold the 5-second guard.
void CarPenalty::Start() { audio = FindAudio(); }

penaltyClass* CarPenalty::HasPenalty(const std::string& penalty) {
    for (penaltyClass& entry : active_penalties)
        if (entry.code_name == penalty) return &entry;
    return nullptr;
}

bool CarPenalty::hasPenalty() const {
    const double now = Time::timeD();
    for (const penaltyClass& entry : active_penalties)
        if (now - entry.timeAdded <= kRepeatGuard + GameTime::kEpsilon) return true;
    return false;
}

bool CarPenalty::LevelOver() {
    const GameManager* gm = FindManager();
    return gm && gm->isEndingGame;
}

void CarPenalty::AddPenaltyOnCar(const std::string& penalty, GameObject* car) {
    if (!car) car = &gameObject();
    const double now = Time::timeD();
    const Rule rule = RuleFor(penalty);
    IngameInterface* hud = FindHud();
    // `reason`: why a penalty did not count ("repeat", "immune", "level_over"), or none.
    auto emit = [&](bool counted, const char* reason) {
        Json fields = {{"car", car->name()},
                       {"code", penalty},
                       {"points", rule.points},
                       {"counted", counted},
                       {"total", hud ? hud->CurrentPenaltyPoints : 0}};
        if (reason) fields["reason"] = reason;
        EventLog::Emit("penalty", std::move(fields));
    };

    // Once the level has ended nothing is judged: no marker, no points, no sound, no buzz.
    if (LevelOver()) {
        emit(false, "level_over");
        return;
    }

    // A car sitting in a rule's area keeps breaking it; one charge per code in 5 s is enough.
    penaltyClass* entry = HasPenalty(penalty);
    if (entry && now - entry->timeAdded <= kRepeatGuard + GameTime::kEpsilon) {
        emit(false, "repeat");
        return;
    }

    // One marker per car: the newest violation is the one the player sees.
    if (activeCircle) Destroy(activeCircle);
    activeCircle.reset();
    GameObject* marker = nullptr;
    if (penaltyCircle) {
        marker = Instantiate(penaltyCircle);
        if (auto* circle = marker->GetComponent<PenaltyCircle>()) {
            circle->car = Ref<GameObject>(car);
            circle->SetPenalty(penalty);
        }
        activeCircle = Ref<GameObject>(marker);
    } else {
        LogLine("CarPenalty: ", car->name(), " has no penalty marker template");
    }

    // Without a HUD (a scene played on its own) the points go nowhere; the marker, the sound
    // and the buzz still tell what happened. The HUD ignores points while it is immune.
    const bool counted = !(hud && hud->immuneToPenalty);
    if (hud) hud->AddPenalty(rule.points);
    if (rule.sound) {
        if (!audio) audio = FindAudio();
        if (audio) audio->PlayAudio(rule.sound, kPenaltyVolume);
    }
    Vibrate(rule.buzz);

    if (entry) {
        entry->timeAdded = now;
    } else {
        active_penalties.push_back({Ref<GameObject>(marker), now, penalty});
    }
    emit(counted, counted ? nullptr : "immune");
}

}  // namespace ct
