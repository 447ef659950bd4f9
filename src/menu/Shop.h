#pragma once
// The upgrade shop of the menu: the authored catalogue shown as a vertical list of entries
// that already sit under the panel's scroll content, each marked owned, buyable or locked
// behind other upgrades, and sold for coins or diamonds.
#include <string>
#include <vector>

#include "menu/ShopItem.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"

namespace ct {

class GameManager;
class AudioManager;

class Shop : public Component {
public:
    static constexpr const char* kContentPath = "Canvas/upgrade_panel/panel/Scroll View/Viewport/Content";

    static void Register();

    std::vector<ShopItem> shop_items;        // display order
    TemplateRef item_prefab;                 // authored; the entries already exist
    std::vector<Ref<GameObject>> shop_items_GO;
    float item_width = 394;                  // vertical pitch of one entry, gap excluded
    Sprite game_currency, diamond_currency;

    void Start() override;
    void Update() override;
    void SpawnItems();
    void CheckItems();
    void BuyUpgrade(int order);

private:
    // The upgrade's name in the player's language (its id when it has none).
    std::string TitleOf(const std::string& id) const;
    unsigned checkedFor_ = 0;  // the language the lock messages were written in
    Ref<GameManager> GM;
    Ref<AudioManager> audio;
};

}  // namespace ct
