// Box2D times every part of its step for a profile (b2World::GetProfile) that the engine never
// reads: four wall-clock reads per island and step, and every moving car is an island of its
// own. In a headless run of the menu's traffic those reads were a quarter of each frame. These
// definitions stand in for the library's timer: the program's symbols come first when the
// dynamic linker binds the library's own calls to its timer, so the step runs without reading
// the clock and the profile reads zero. Only linked where Box2D is a shared library (a static
// Box2D, as in the browser build, keeps its own timer).
#include <box2d/b2_timer.h>

b2Timer::b2Timer() { Reset(); }

void b2Timer::Reset() {
#if defined(__linux__) || defined(__APPLE__)
    m_start_sec = 0;
    m_start_usec = 0;
#endif
}

float b2Timer::GetMilliseconds() const { return 0.0f; }
