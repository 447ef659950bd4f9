/*
 * Asks the page to store written files if it offers flushData; elsewhere does nothing.
 */
#include "platform/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ct::BrowserStorage {

void Flush() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module['flushData']) Module['flushData']();
    });
#endif
}

}  // namespace ct::BrowserStorage
