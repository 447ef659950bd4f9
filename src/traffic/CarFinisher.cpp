#include "traffic/CarFinisher.h"

#include <algorithm>

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "level/IngameInterface.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "rules/CarPenalty.h"
#include "traffic/CarShopInfo.h"
#include "traffic/SpawnCars.h"

namespace ct {

namespace {
// The money label: how far it rises and grows as it floats (its authored animation), how far
// from the screen's edges it keeps, and the level HUD's top panel it stays under.
constexpr float kLabelRise = 90;
constexpr float kLabelGrowth = 1.1f;
constexpr float kLabelMargin = 8;
constexpr float kTopPanelHeight = 140;
}  // namespace

void CarFinisher::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<CarFinisher>("CarFinisher").Field("spawncars", &CarFinisher::spawncars);
}

void CarFinisher::Start() {
    // The exit markers stay invisible until the area's animation shows them.
    GameObject& self = gameObject();
    auto hide = [](GameObject& o) {
        if (auto* sprite = o.GetComponent<SpriteRenderer>()) sprite->color.a = 0;
    };
    if (GameObject* holder = self.parent()) {
        for (GameObject* child : holder->children()) hide(*child);
    } else {
        hide(self);
    }

    GameObject* gmObject = Find(GameManager::kObjectName);
    GM = gmObject ? gmObject->GetComponent<GameManager>() : nullptr;
    if (!GM) SetEnabled(false);  // a map opened without a running game

    source = self.AddComponent<AudioSource>();
    source->loop = false;
    GameObject* sounds = Find("AudioManager");
    audioT = sounds ? sounds->GetComponent<AudioManager>() : nullptr;
}

void CarFinisher::Update() {
    if (spawncars || !GM) return;
    if (!GM->MapObject) {
        LogLine("GameManager.MapObject is null!");
        return;
    }
    spawncars = GM->MapObject->GetComponent<SpawnCars>();
}

void CarFinisher::OnTriggerExit(Collider& other) {
    GameObject* car = other.gameObject().parent();
    if (!car) return;
    auto* penalty = car->GetComponent<CarPenalty>();
    if (!penalty) return;
    // Taking a car off the map ends its contacts with leave reports; that is no pass.
    if (car->IsBeingRemoved()) return;
    // A car that broke a rule just before the exit earns nothing for getting out.
    if (penalty->hasPenalty()) return;

    GameObject& self = gameObject();
    if (GameObject* holder = self.parent())
        if (auto* anim = holder->GetComponent<Animation>()) anim->Play();

    auto* info = car->GetComponent<CarShopInfo>();
    const int value = info ? info->value : 0;
    GameObject* canvas = Find("Canvas");
    IngameInterface* hud = canvas ? canvas->GetComponent<IngameInterface>() : nullptr;
    if (hud) hud->AddCarPass(1);
    ShowMoneyLabel(*car, value);
    if (hud) hud->bonus_money_from_cars += value;

    if (audioT && source) audioT->PlayAudio("bonus", kBonusVolume, *source);
    AndroidVibration::CreateOneShot(100, 40);
    EventLog::Emit("car_passed", {{"car", car->name()}, {"value", value}, {"carsPass", hud ? hud->CarsPass : 0}});
}

void CarFinisher::ShowMoneyLabel(GameObject& car, int value) {
    GameObject* canvas = Find("Canvas");
    Camera* camera = Camera::Main();
    if (!GM || !GM->bonus_money_prefab || !canvas || !camera) return;
    GameObject* label = Instantiate(GM->bonus_money_prefab, canvas);
    // Over the car, measured from the canvas centre. Screen pixels run top-down and the canvas
    // is scaled to the window, so the point goes through the canvas's own conversion.
    const Vec2 screen = camera->WorldToScreenPoint(car.position()).xy();
    const Vec2 onCanvas = Canvas::ScreenToCanvas(screen);
    const Vec2 centre{Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2};
    if (auto* rect = label->GetComponent<RectTransform>()) {
        // Cars leave at the edges: the label stays whole on screen, and floats up to below the
        // top panel at most (it grows by a tenth and rises kLabelRise on its way).
        const Vec2 half = rect->sizeDelta * (0.5f * kLabelGrowth);
        const float right = centre.x - half.x - kLabelMargin;
        const float top = centre.y - kTopPanelHeight - half.y - kLabelRise;
        const float bottom = -centre.y + half.y + kLabelMargin;
        const Vec2 at = onCanvas - centre;
        rect->SetAnchoredPosition({std::clamp(at.x, -right, right), std::clamp(at.y, bottom, top)});
    }
    if (GameObject* textObject = label->FindChild("text"))
        if (auto* text = textObject->GetComponent<Text>()) text->SetKey("hud.bonus", {value});
}

}  // namespace ct
