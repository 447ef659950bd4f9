#pragma once
// The browser's side of the program's life (browser build only): there the page, not a loop of
// ours, runs the frames, one per animation frame; and a tab can be hidden, frozen or closed at
// any moment without a clean exit, so the engine is told each time the page goes out of sight.
#ifdef __EMSCRIPTEN__
#include <functional>

namespace ct::BrowserPage {

// Hands the frames over to the page and gives up the caller's stack: this call never returns,
// so everything the frames use must live on the heap. `frame` runs once per animation frame
// until the program ends (Exit).
[[noreturn]] void RunFrames(std::function<void()> frame);

// `change` runs with true when the page is hidden (another tab, the phone's home screen) or is
// being closed, and with false when it is shown again. It runs at once, between frames: the
// page runs no frames while it is hidden.
void OnHidden(std::function<void(bool hidden)> change);

// Ends the program with the page still showing its last frame.
[[noreturn]] void Exit(int status);

}  // namespace ct::BrowserPage
#endif
