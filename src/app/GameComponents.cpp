#include "app/GameComponents.h"

#include "app/AudioManager.h"
#include "app/CallAudioManager.h"
#include "app/GameMusic.h"
#include "app/SampleComponents.h"
#include "game/GameManager.h"
#include "level/AdTimer.h"
#include "level/RespawnPopUp.h"
#include "level/WarningAnimation.h"
#include "menu/CarsMarket.h"
#include "menu/DailyRewards.h"
#include "menu/MoneyAreaText.h"
#include "menu/MoneyShop.h"
#include "menu/Shop.h"
#include "menu/TimeInternet.h"
#include "platform/PlatformComponents.h"
#include "traffic/CarColor.h"
#include "traffic/CarController.h"
#include "traffic/CarDestroyer.h"
#include "traffic/CarDrive.h"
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
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPlatformComponents();
    RegisterSampleComponents();
    // Game state.
    GameManager::Register();
    // Roads and cars.
    Traffic::Register();
    WaypointGizmos::Register();
    RoadSurface::Register();
    CarDrive::Register();
    CarController::Register();
    CarColor::Register();
    CarShopInfo::Register();
    SpawnCars::Register();
    LockRoad::Register();
    CarDestroyer::Register();
    ShadowPosition::Register();
    ReduceCarColliderSize::Register();
    TurnCarsSignals::Register();
    DestroyAfter::Register();
    Rotate::Register();
    // Level play.
    WarningAnimation::Register();
    RespawnPopUp::Register();
    AdTimer::Register();
    // Menus and progression.
    TimeInternet::Register();
    Shop::Register();
    CarsMarket::Register();
    MoneyShop::Register();
    MoneyAreaText::Register();
    DailyRewards::Register();
    // Presentation.
    AudioManager::Register();
    CallAudioManager::Register();
    GameMusic::Register();
}

}  // namespace ct
