#pragma once
// The bot's finger: at every look it reads the level as a player sees it, plans every car in view
// and taps the cars whose command must change — one tap a frame, through the same input as the
// mouse (taken right after the input is gathered, like a script's presses). It taps a point of
// the car that no other car's tap area covers, and never under the HUD or off the screen.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bot/LightWatch.h"
#include "bot/MapLayout.h"
#include "bot/Planner.h"
#include "platform/core/World.h"

namespace ct::bot {

class BotPlayer : public FrameSystem {
public:
    // `framesPerLook`: how often it thinks (every frame is 1).
    explicit BotPlayer(int framesPerLook = 3, bool trace = false) : framesPerLook_(framesPerLook), trace_(trace) {}
    void PlatformEvents(World& world) override;

    int taps() const { return taps_; }
    int looks() const { return looks_; }

private:
    struct CarMemory {
        double firstSeen = 0;
        std::set<int> stoodIn;    // stop areas it has stood in
        int8_t priority = -1;     // the last sign it drove through
    };
    struct Wish {
        Vec2 point;
        std::string car;
        bool urgent = false;      // a stop (before any release)
    };
    bool Ready(World& world);
    void Look(World& world);
    void Remember(const Sight& sight);
    bool FindTapPoint(const Sight& sight, size_t car, Vec2& out) const;

    int framesPerLook_;
    bool trace_;
    int frame_ = 0;
    int taps_ = 0;
    int looks_ = 0;
    Ref<GameObject> map_;
    MapLayout layout_;
    std::vector<LightWatch> lights_;
    std::map<std::string, CarMemory> memory_;
    std::vector<Vec2> trainsBefore_;
    double lastLook_ = 0;
    std::vector<Wish> wishes_;
    Planner planner_;
};

}  // namespace ct::bot
