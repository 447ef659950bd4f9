#pragma once
// The level carousel on "Canvas/levels_panel": locks, records, stars, slides and play.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace ct {

class GameManager;
class MenuNavigator;

class LevelSelecter : public Component {
public:
    static void Register();
    std::vector<Ref<GameObject>> levels;
    int selectedLevel = 0;
    Ref<GameObject> nextButton, previousButton, playButton;
    Sprite stars_0, stars_1, stars_2, stars_3;
    Sprite star_active, star_inactive;
    bool levelsLocked = false;

    void Start() override;
    void NextButton();
    void PreviousButton();
    void PlayGame();
    void LockLevels();
    void DestroyAllExceptThis();
    Routine LevelChangerAnimation(int direction);
    // Development builds may cap the playable levels (-1: no cap, the store build).
    void SetDevBuildLevelLimit(int levels) { dev_build_limited_levels = levels; }
    bool IsAnimationPlaying() const { return isAnimationPlaying; }

private:
    bool isAnimationPlaying = false;
    bool isStartingGame = false;
    Ref<GameManager> GM;
    Ref<MenuNavigator> nav;
    int dev_build_limited_levels = -1;
};

}  // namespace ct
