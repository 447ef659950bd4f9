#pragma once
// A scene's background music: one song, drawn at random when the scene starts, looping on the
// sound source of this object. With music switched off it still plays, at volume 0, so the
// settings can bring it back in the middle of a level by raising the source's volume.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ct {

class GameMusic : public Component {
public:
    // Song clip names; an empty list means every song of the sound bank.
    std::vector<std::string> songs;

    static void Register();

    void Start() override;
};

}  // namespace ct
