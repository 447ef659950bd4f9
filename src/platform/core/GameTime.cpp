/*
 * Turns real frame times into game time and offers static reads of the current world's clock,
 * narrowed to float for most game code.
 */
#include "platform/core/GameTime.h"

#include <algorithm>

#include "platform/core/World.h"

namespace ct {

void GameTime::Advance(double unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    ++frame_;
    // Capped before scaling: a 0.5 s stall at scale 2 gives about 0.333 s unscaled and 0.667 s of
    // game time, or 0 while held.
    unscaledDelta_ = std::min(unscaledSeconds, kMaxDeltaTime);
    unscaledTime_ += unscaledDelta_;
    deltaTime_ = held_ ? 0 : unscaledDelta_ * timeScale_;
    time_ += deltaTime_;
}

float Time::deltaTime() { return static_cast<float>(World::Current().time().deltaTime()); }
float Time::time() { return static_cast<float>(World::Current().time().time()); }
double Time::timeD() { return World::Current().time().time(); }
float Time::timeScale() { return static_cast<float>(World::Current().time().timeScale()); }
void Time::SetTimeScale(float scale) { World::Current().time().SetTimeScale(scale); }
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime()); }
int64_t Time::frameCount() { return World::Current().time().frameCount(); }

}  // namespace ct
