#pragma once
// The wallet display: the player's coins and diamonds, refreshed twice a second so that any
// purchase, exchange or reward shows within half a second without telling the display.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class GameManager;
class Text;

class MoneyAreaText : public Component {
public:
    static void Register();

    Ref<Text> coinsText;
    Ref<Text> diamondsText;

    void Start() override;
    Routine RefreshWallet();

private:
    Ref<GameManager> GM;
};

}  // namespace ct
