/*
 * Registers the component and its content list with the registry, once however often it is called.
 */
#include "menu/GameContent.h"

#include "platform/scene/ComponentRegistry.h"

namespace ct {

void GameContent::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<GameContent>("GameContent").Field("content", &GameContent::content);
}

}  // namespace ct
