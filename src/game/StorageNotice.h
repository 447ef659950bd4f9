#pragma once
// Tells the player, once per run and in a few words at the top of the screen, that their saved
// progress or their settings could not be used: a damaged file was kept aside and the game
// starts afresh, or a file could not be read at all and nothing is saved over it. It sits on a
// canvas under the game manager, so the message stays up across the first scene change.
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/storage/Preferences.h"

namespace ct {

class Text;

class StorageNotice : public Component {
public:
    static constexpr float kShowSeconds = 10;  // real time: the message stays up while paused
    static constexpr float kOneMessageHeight = 150;  // canvas units; two messages: as authored

    static void Register();

    Ref<GameObject> banner;  // shown with the message; authored inactive
    Ref<Text> message;       // the first (or only) message
    Ref<Text> more;          // the second, below it; authored inactive

    void Start() override;
    void Update() override;

    // The catalogue entries of what went wrong, the save's first; none when nothing did.
    static std::vector<std::string> MessagesFor(GameManager::SaveProblem save, Preferences::LoadProblem prefs);

private:
    float shownAt_ = -1;
};

}  // namespace ct
