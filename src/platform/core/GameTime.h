#pragma once
// The game clock. Frame time and the clock follow the time scale; the frame time is capped
// at 1/3 s so that a stall never moves a car further than a third of a second.
#include <cstdint>

namespace ct {

class GameTime {
public:
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    // Tolerance for "has this much game time passed": frame times summed in binary lose a
    // little, and a 5 s wait must end on the 300th 1/60 s frame, not the 301st.
    static constexpr double kEpsilon = 1e-6;

    // Starts a new frame with the real time that passed since the last one.
    void Advance(double unscaledSeconds);

    double time() const { return time_; }                  // scaled game clock, seconds
    double deltaTime() const { return deltaTime_; }        // scaled frame time
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDelta_; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // The platform holds the game clock while something covers the whole game (a full-screen
    // ad): game time stands still whatever the time scale, which the game keeps as it set it.
    void SetHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    int64_t frameCount() const { return frame_; }

private:
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDelta_ = 0;
    double timeScale_ = 1;
    bool held_ = false;
    int64_t frame_ = 0;
};

// Reads of the current world's clock for game code: Time::deltaTime() and so on.
struct Time {
    static float deltaTime();
    static float time();
    static double timeD();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float unscaledTime();
    static int64_t frameCount();
};

}  // namespace ct
