#include "platform/engine/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace {

// Never destroyed: the page calls in until it is gone.
std::function<void()>& FrameStep() {
    static auto* frame = new std::function<void()>();
    return *frame;
}

std::function<void(bool)>& HiddenChange() {
    static auto* change = new std::function<void(bool)>();
    return *change;
}

void RunFrame() { FrameStep()(); }

void Tell(bool hidden) {
    if (HiddenChange()) HiddenChange()(hidden);
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Tell(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

// "pagehide" also comes when the tab is closed or navigated away, where no visibility change
// may follow in time.
extern "C" EMSCRIPTEN_KEEPALIVE void crosstown_page_hidden() { Tell(true); }

namespace ct::BrowserPage {

void RunFrames(std::function<void()> frame) {
    FrameStep() = std::move(frame);
    // 0 frames per second: one frame per animation frame; `true`: this call never returns.
    emscripten_set_main_loop(RunFrame, 0, true);
    __builtin_unreachable();
}

void OnHidden(std::function<void(bool hidden)> change) {
    const bool first = !HiddenChange();
    HiddenChange() = std::move(change);
    if (!first) return;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    EM_ASM({ window.addEventListener('pagehide', function() { _crosstown_page_hidden(); }); });
}

void Exit(int status) {
    emscripten_force_exit(status);
    __builtin_unreachable();
}

}  // namespace ct::BrowserPage
#endif
