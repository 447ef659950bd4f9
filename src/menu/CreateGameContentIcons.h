#pragma once
// Puts a row of feature icons on every level card (its "contents"), one per code of the card's
// GameContent; tapping an icon opens the tip that explains the feature. Sits on the parent of
// the cards and builds the rows once, when the menu's level panel starts.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"

namespace ct {

class InfoTipsMenu;

class CreateGameContentIcons : public Component {
public:
    static void Register();

    TemplateRef item;                // a button whose child "illustration" is an image
    std::vector<std::string> ids;    // feature codes that have an icon
    std::vector<Sprite> icons;       // same index as ids
    Ref<InfoTipsMenu> tips;

    void Start() override;
    void Create();
    // The icon of a feature; none (an icon without a picture) when the code has no entry.
    Sprite getSpriteById(const std::string& id) const;
    // nr icons centred on 0, one item width plus 10 apart; more than four all sit at 0.
    std::vector<float> GetXPositions(int nr) const;

private:
    float ItemWidth() const;
};

}  // namespace ct
