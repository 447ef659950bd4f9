// The finish area: a car that leaves it is counted and pays its coins (label over the car,
// the exit markers' animation, the bonus sound on the area's own source and a buzz), unless it
// was penalised in the last 5 s or is being taken off the map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "game/GameManagerFixture.h"
#include "level/IngameInterface.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/Layers.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Template.h"
#include "platform/services/RecordingVibrator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "rules/CarPenalty.h"
#include "rules/PenaltyCircle.h"
#include "traffic/CarFinisher.h"
#include "traffic/CarShopInfo.h"
#include "traffic/DestroyAfter.h"
#include "traffic/SpawnCars.h"

namespace ct::test {
namespace {

// Frames(n) therefore stands for n / 60 seconds; 30 frames are half a second.
constexpr double kFrame = 1.0 / 60;

// Swaps the process-wide vibrator for a recording one for the length of a test. Level() is left to
// each test, because one of them needs a world without a game manager.
class CarFinisherTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        RegisterPlatformComponents();
        DestroyAfter::Register();
        EventLog::StartCapture();
        // SetCurrent() hands back the device it replaces. It is kept so that TearDown() can put it
        // back for later tests.
        previousVibrator_ = VibratorDevice::SetCurrent(std::make_unique<RecordingVibrator>());
        // Runs after the swap, so that the vibration code is set up against the recorder;
        // TearDown() keeps the same order when it restores the old device.
        AndroidVibration::Initialise();
        // The audio device is shared between tests. Full master volume makes the logged volumes
        // comparable with fixed numbers, and clearing the log drops sounds from earlier tests.
        AudioDevice::Instance().SetMasterVolume(1);
        AudioDevice::Instance().ClearPlayLog();
    }
    void TearDown() override {
        VibratorDevice::SetCurrent(std::move(previousVibrator_));
        AndroidVibration::Initialise();
        GameManagerFixture::TearDown();
    }

    // The cast holds only between SetUp() and TearDown(), while the recorder is the current
    // device.
    RecordingVibrator& Phone() { return static_cast<RecordingVibrator&>(VibratorDevice::Current()); }

    // The level around the exit: game manager (its scene flow off), camera, sounds and HUD.
    void Level() {
        gm = MakeManager();
        gm->SetEnabled(false);
        gm->bonus_money_prefab = Template::Load("prefabs/bonus_money");
        // The label's place is worked out through Camera::Main(), so the level needs a camera.
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* sounds = world.CreateObject("AudioManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddComponent<AudioManager>();
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        hud = canvas->AddComponent<IngameInterface>();
    }

    // The exit as a map authors it: a parent with the animation and the marker sprites, and
    // the finish area itself among them.
    CarFinisher* MakeExit() {
        GameObject* exit = world.CreateObject("exit_E");
        auto* anim = exit->AddComponent<Animation>();
        // A clip with just a name and a length is enough here: the tests ask whether "show" is
        // playing, not what it moves.
        anim->clips.push_back({});
        anim->clips.back().name = "show";
        anim->clips.back().length = 1;
        world.CreateObject("marker", exit)->AddComponent<SpriteRenderer>();
        GameObject* area = world.CreateObject("finish", exit);
        area->SetLayer(static_cast<int>(Layer::MapArea));
        area->AddComponent<SpriteRenderer>();
        area->AddComponent<BoxCollider>()->SetTrigger(true);
        // The finisher sits on a child, next to the marker. The animation it plays and the sprites
        // it hides are reached through the parent.
        return area->AddComponent<CarFinisher>();
    }

    // Returns the collider of the body, since that is what OnTriggerExit() receives. The penalties
    // and the value sit on its parent, the car, so the finisher has to go one level up.
    BoxCollider* MakeCar(const std::string& name, int value, Vec2 at = {}) {
        GameObject* car = world.CreateObject(name);
        car->SetTag("Car");
        car->SetPosition({at, 0});
        car->AddComponent<CarPenalty>();
        car->AddComponent<CarShopInfo>()->value = value;
        GameObject* body = world.CreateObject("body", car);
        body->SetLayer(static_cast<int>(Layer::Car));
        return body->AddComponent<BoxCollider>();
    }

    // Labels in the order of the canvas children; the tests take back() as the newest. Level()
    // must have run, or there is no Canvas to look through.
    std::vector<GameObject*> Labels() const {
        std::vector<GameObject*> out;
        for (GameObject* child : world.Find("Canvas")->children())
            if (child->name() == "bonus_money") out.push_back(child);
        return out;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }

    // Both stay null until Level() is called.
    GameManager* gm = nullptr;
    IngameInterface* hud = nullptr;

private:
    std::unique_ptr<VibratorDevice> previousVibrator_;
};

TEST_F(CarFinisherTest, PassedCarPaysWithLabelSoundBuzzAndAnimation) {
    Level();
    CarFinisher* finisher = MakeExit();
    BoxCollider* one = MakeCar("car_01#1", 1, {1.0f, -2.0f});
    BoxCollider* three = MakeCar("car_05#2", 3, {-1.0f, 1.5f});
    // One frame lets the new components start before OnTriggerExit() is called directly, without
    // waiting for physics to report the exit.
    Frames(1);

    finisher->OnTriggerExit(*one);
    EXPECT_EQ(hud->CarsPass, 1);
    EXPECT_EQ(hud->bonus_money_from_cars, 1);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->FindChild("text")->GetComponent<Text>()->text, "+1");
    // Placed over the car: back from the canvas centre to the screen, it lands on the car.
    const Vec2 anchored = labels[0]->GetComponent<RectTransform>()->anchoredPosition;
    // anchoredPosition counts from the canvas centre, while CanvasToScreen() counts from a corner,
    // so half the reference size is added first.
    const Vec2 screen =
        Canvas::CanvasToScreen(anchored + Vec2{Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2});
    const Vec2 carOnScreen = Camera::Main()->WorldToScreenPoint({1.0f, -2.0f, 0}).xy();
    EXPECT_NEAR(screen.x, carOnScreen.x, 0.01);
    EXPECT_NEAR(screen.y, carOnScreen.y, 0.01);
    EXPECT_LT(anchored.y, 0) << "a car below the middle of the view has its label below the centre";

    EXPECT_TRUE(finisher->gameObject().parent()->GetComponent<Animation>()->IsPlaying("show"));
    // Played just for comparison: it puts a sound from the manager's source into the log, whose
    // group must differ from that of the bonus sound.
    world.Find("AudioManager")->GetComponent<AudioManager>()->PlayAudio("tap1");
    const auto played = AudioDevice::Instance().PlayLog();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "bonus");
    EXPECT_FLOAT_EQ(played[0].volume, 0.65f);
    EXPECT_NE(played[0].group, played[1].group) << "on the area's own source, not the manager's";
    // Cleared so that nothing checked later sees these two sounds.
    AudioDevice::Instance().ClearPlayLog();
    ASSERT_EQ(Phone().requests.size(), 1u);
    EXPECT_EQ(Phone().requests[0], VibrationRequest(OneShot{100, 40}));

    finisher->OnTriggerExit(*three);
    EXPECT_EQ(hud->CarsPass, 2);
    // Coins add up over cars, 1 + 3 = 4, while each label shows the value of its own car.
    EXPECT_EQ(hud->bonus_money_from_cars, 4);
    EXPECT_EQ(Labels().back()->FindChild("text")->GetComponent<Text>()->text, "+3");

    const auto passed = EventLog::CapturedOfType("car_passed");
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(passed[0]["car"], "car_01#1");
    EXPECT_EQ(passed[0]["value"], 1);
    // The event carries the count with this car already included: 1 for the first, 2 for the
    // second.
    EXPECT_EQ(passed[0]["carsPass"], 1);
    EXPECT_EQ(passed[1]["value"], 3);
    EXPECT_EQ(passed[1]["carsPass"], 2);

    // The label floats up, fades and is gone after about a second; the car is not removed.
    const float startY = labels[0]->localPosition().y;
    // A Ref, because the label is destroyed during the frames below and the raw pointer in labels
    // would then dangle.
    Ref<GameObject> label(labels[0]);
    Frames(30);
    ASSERT_TRUE(label);
    EXPECT_GT(label->localPosition().y, startY);
    // 70 frames in all, about 1.17 s, by which time the label must have removed itself; at 30
    // frames, 0.5 s, it was still there.
    Frames(40);
    EXPECT_FALSE(label);
    EXPECT_TRUE(world.Find("car_01#1"));
}

// Cars leave the map at the edges of the view: the label shows whole, the coin beside the
// number as on every other coin of the game, and floats up no higher than the top panel.
TEST_F(CarFinisherTest, MoneyLabelOfACarAtTheEdgeStaysWholeOnScreenWithTheCoin) {
    Level();
    CarFinisher* finisher = MakeExit();
    Frames(1);
    const Camera* camera = Camera::Main();
    // Screen y counts downwards from the top, so (width, 0) is the top right corner. Negating both
    // world coordinates gives the opposite corner.
    const Vec2 corner = camera->ScreenToWorldPoint({Camera::ScreenSize().x, 0, 0}).xy();  // top right
    for (Vec2 at : {Vec2{corner.x, 0}, corner, Vec2{-corner.x, -corner.y}}) {
        GameObject* car = &MakeCar("car_12#1", 12, at)->gameObject();
        // The label is made directly, without counting a pass. The variable car is the body, so
        // its parent is the car itself.
        finisher->ShowMoneyLabel(*car->parent(), 12);
    }
    // Canvas y grows upwards, so the 140 units come off the top, where the panel is. The Bottom()
    // check below is thus the one that stops a label floating too high.
    const Rect screen{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight - 140};
    ASSERT_EQ(Labels().size(), 3u);
    for (GameObject* label : Labels()) {
        EXPECT_EQ(label->FindChild("text")->GetComponent<Text>()->text, "+12");
        EXPECT_EQ(label->FindChild("coin")->GetComponent<Image>()->sprite.Name(), "coin");
        // Start, middle and near the end of the float. Sampling sets the pose directly, so no
        // frames run and all three labels stay alive for the loop.
        for (double t : {0.0, 0.35, 0.95}) {
            label->GetComponent<Animation>()->Sample("float", static_cast<float>(t));
            const Rect r = RectTransform::FrameOf(*label).CanvasRect();
            EXPECT_TRUE(r.x >= screen.x && r.Right() <= screen.Right() && r.y >= screen.y && r.Bottom() <= screen.Bottom())
                << "at " << t << " s: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }
}

TEST_F(CarFinisherTest, RecentPenaltyOrRemovalMeansNoPass) {
    Level();
    CarFinisher* finisher = MakeExit();
    // A penaltyAge below 0 means no penalty is given. The ages 3 and 6 lie on either side of the 5
    // s limit, far enough away that a frame more or less does not matter.
    const struct { const char* what; double penaltyAge; bool removed; bool counted; } cases[] = {
        {"red light 3 s before the exit", 3, false, false},
        {"red light 6 s before the exit", 6, false, true},
        {"never penalised, taken off the map inside the area", -1, true, false},
    };
    int expectedPasses = 0, n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider* body = MakeCar("car" + std::to_string(n++), 2);
        GameObject* car = body->gameObject().parent();
        Frames(1);
        if (c.penaltyAge >= 0) {
            car->GetComponent<CarPenalty>()->AddPenaltyOnCar("redlight", car);
            // Simulated time, not a wait: 3 s is about 180 frames and 6 s about 360.
            Frames(static_cast<int>(c.penaltyAge / kFrame));
        }
        // Destroy() takes effect at the end of a frame, so the body is still valid in the call
        // below although its car is already being removed.
        if (c.removed) Destroy(car);
        // Totals are compared before and after the call, as coins and perhaps a label from an
        // earlier case are still there. No frame runs in between, so no label can expire and upset
        // the difference.
        const size_t labelsBefore = Labels().size();
        const int bonusBefore = hud->bonus_money_from_cars;

        finisher->OnTriggerExit(*body);

        // counted adds 1 or 0, so a refused car leaves the expected total as it was.
        expectedPasses += c.counted;
        EXPECT_EQ(hud->CarsPass, expectedPasses);
        EXPECT_EQ(hud->bonus_money_from_cars - bonusBefore, c.counted ? 2 : 0);
        EXPECT_EQ(Labels().size() - labelsBefore, c.counted ? 1u : 0u);
        // Completes the removal of a destroyed car before the next case creates its own.
        Frames(1);
    }
    EXPECT_EQ(EventLog::CapturedOfType("car_passed").size(), static_cast<size_t>(expectedPasses));

    // Something that is not a car (no penalties on its parent) leaving the area is ignored.
    GameObject* walker = world.CreateObject("pedestrian");
    // The collider has a parent, as a car's body does, so the missing CarPenalty is what sets it
    // apart.
    auto* feet = world.CreateObject("feet", walker)->AddComponent<BoxCollider>();
    finisher->OnTriggerExit(*feet);
    EXPECT_EQ(hud->CarsPass, expectedPasses);
}

TEST_F(CarFinisherTest, StartHidesMarkersAndFindsTheSpawner) {
    Level();
    CarFinisher* finisher = MakeExit();
    Frames(1);
    // The children include the finish area itself, so its own sprite must be transparent too, not
    // just the marker.
    for (GameObject* child : finisher->gameObject().parent()->children())
        EXPECT_FLOAT_EQ(child->GetComponent<SpriteRenderer>()->color.a, 0) << child->name();
    // MakeExit() adds no AudioSource, so the one found here was created by the finisher.
    ASSERT_NE(finisher->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(finisher->GetComponent<AudioSource>()->loop);

    Frames(2);
    // MapObject is still unset. A missing map must not stop the finisher, since the map may appear
    // later, as it does below.
    EXPECT_GE(CountLogLines("GameManager.MapObject is null!"), 2) << "asked again every frame";
    GameObject* map = world.CreateObject("map_01");
    // The map is inactive, so its spawner does not run, yet the finisher must still find the
    // component on it.
    map->SetActive(false);
    auto* spawner = map->AddComponent<SpawnCars>();
    gm->MapObject = Ref<GameObject>(map);
    Frames(1);
    EXPECT_EQ(finisher->spawncars.get(), spawner);
}

TEST_F(CarFinisherTest, WithoutAGameManagerTheAreaSwitchesOff) {
    // Level() is left out on purpose, so there is no game manager to ask for a map.
    CarFinisher* finisher = MakeExit();
    Frames(2);
    EXPECT_FALSE(finisher->enabled());
    // With no manager the finisher disables itself instead of asking each frame, so the message
    // seen in the previous test must not appear.
    EXPECT_EQ(CountLogLines("GameManager.MapObject is null!"), 0);
}

}  // namespace
}  // namespace ct::test
