/*
 * Fills the component registry once per process, by calling the static Register of each game type
 * after those of the platform. A Register call ties a type to the string that authored data uses
 * for it, along with the fields and methods that data may set or call, as AudioManager's does with
 * its clips. Run calls this before it checks the command line, because that check can already load
 * the game manager's template, and scenes are loaded later still. A new component needs its
 * include above and its Register call in the list below.
 */
#include "app/GameComponents.h"

#include "actors/Pedestrian.h"
#include "actors/PedestrianAnimation.h"
#include "actors/PedestrianNode.h"
#include "actors/PedestrianTraffic.h"
#include "actors/RedlightDependent.h"
#include "actors/Train.h"
#include "app/AudioManager.h"
#include "app/CallAudioManager.h"
#include "app/GameLoad.h"
#include "app/GameLogoAnimation.h"
#include "app/GameMusic.h"
#include "app/SampleComponents.h"
#include "app/ScaleUIToRatio.h"
#include "app/SceneLoaderBehaviour.h"
#include "app/SplashBehaviour.h"
#include "app/sound/GameSounds.h"
#include "game/GameManager.h"
#include "game/StorageNotice.h"
#include "level/AdTimer.h"
#include "level/InGameButtons.h"
#include "level/InfoTipsMenu.h"
#include "level/IngameInterface.h"
#include "level/MainProgressiveLoading.h"
#include "level/RespawnPopUp.h"
#include "level/TutorialManager.h"
#include "level/WarningAnimation.h"
#include "menu/CarsMarket.h"
#include "menu/CreateGameContentIcons.h"
#include "menu/Credits.h"
#include "menu/DailyRewards.h"
#include "menu/GameContent.h"
#include "menu/LevelSelecter.h"
#include "menu/MenuNavigator.h"
#include "menu/MoneyAreaText.h"
#include "menu/MoneyShop.h"
#include "menu/RateGame.h"
#include "menu/Settings.h"
#include "menu/Shop.h"
#include "menu/TimeInternet.h"
#include "platform/engine/PlatformComponents.h"
#include "rules/CarPenalty.h"
#include "rules/CarSpeedBonus.h"
#include "rules/PenaltyCircle.h"
#include "rules/PriorityTrigger.h"
#include "rules/RandomSpeedBoost.h"
#include "rules/RedlightTrigger.h"
#include "rules/StopSignTrigger.h"
#include "rules/TrafficLight.h"
#include "rules/TrafficLightSystem.h"
#include "traffic/BoostTrail.h"
#include "traffic/CarAutoBreak.h"
#include "traffic/CarAutoBreakTrigger.h"
#include "traffic/CarColor.h"
#include "traffic/CarController.h"
#include "traffic/CarDestroyer.h"
#include "traffic/CarDrive.h"
#include "traffic/CarFinisher.h"
#include "traffic/CarSensor.h"
#include "traffic/CarShopInfo.h"
#include "traffic/DestroyAfter.h"
#include "traffic/LockRoad.h"
#include "traffic/ReduceCarColliderSize.h"
#include "traffic/RoadSurface.h"
#include "traffic/Rotate.h"
#include "traffic/ShadowPosition.h"
#include "traffic/SpawnCars.h"
#include "traffic/Traffic.h"
#include "traffic/TurnCarsSignals.h"
#include "traffic/WaypointGizmos.h"

namespace ct {

void RegisterAllComponents() {
    // The flag makes a second call return at once, so a type such as AudioManager, whose Register
    // has no guard of its own, is added a single time. It is set before the work starts, so a call
    // made from within a registration would return too. Nothing synchronises the test with the
    // set, so calls must not come from several threads at once.
    static bool done = false;
    if (done) return;
    done = true;
    // The engine's own types go in ahead of the game's, which build on them: AudioManager and
    // GameMusic, for instance, both look for an AudioSource on their object.
    RegisterPlatformComponents();
    RegisterSampleComponents();
    RegisterGameSounds();
    // Game state.
    GameManager::Register();
    StorageNotice::Register();
    // Roads and cars.
    CarAutoBreak::Register();
    CarAutoBreakTrigger::Register();
    CarColor::Register();
    CarController::Register();
    CarDestroyer::Register();
    CarDrive::Register();
    CarFinisher::Register();
    CarSensor::Register();
    CarShopInfo::Register();
    DestroyAfter::Register();
    LockRoad::Register();
    ReduceCarColliderSize::Register();
    RoadSurface::Register();
    Rotate::Register();
    ShadowPosition::Register();
    BoostTrail::Register();
    SpawnCars::Register();
    Traffic::Register();
    TurnCarsSignals::Register();
    WaypointGizmos::Register();
    // Traffic rules and penalties.
    CarPenalty::Register();
    CarSpeedBonus::Register();
    PenaltyCircle::Register();
    PriorityTrigger::Register();
    RandomSpeedBoost::Register();
    RedlightTrigger::Register();
    StopSignTrigger::Register();
    TrafficLight::Register();
    TrafficLightSystem::Register();
    // Pedestrians and trains.
    Pedestrian::Register();
    PedestrianAnimation::Register();
    PedestrianNode::Register();
    PedestrianTraffic::Register();
    RedlightDependent::Register();
    Train::Register();
    // Level play.
    AdTimer::Register();
    InGameButtons::Register();
    InfoTipsMenu::Register();
    IngameInterface::Register();
    MainProgressiveLoading::Register();
    RespawnPopUp::Register();
    TutorialManager::Register();
    WarningAnimation::Register();
    // Menus and progression.
    CarsMarket::Register();
    CreateGameContentIcons::Register();
    Credits::Register();
    DailyRewards::Register();
    GameContent::Register();
    LevelSelecter::Register();
    MenuNavigator::Register();
    MoneyAreaText::Register();
    MoneyShop::Register();
    RateGame::Register();
    Settings::Register();
    Shop::Register();
    TimeInternet::Register();
    // Start-up and presentation.
    AudioManager::Register();
    // Exposes a method rather than fields: authored click handlers reach PlayAudio by this name,
    // so renaming it breaks them.
    CallAudioManager::Register();
    GameLoad::Register();
    // Also attaches a check on the authored data, which reports a logo whose GM has no
    // GameManager.
    GameLogoAnimation::Register();
    GameMusic::Register();
    ScaleUIToRatio::Register();
    SceneLoaderBehaviour::Register();
    SplashBehaviour::Register();
}

}  // namespace ct
