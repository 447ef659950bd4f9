/*
 * Fills the menu's prepared list entries from the authored catalogue and sells upgrades for the
 * player's coins or diamonds. Start finds the game manager and the audio player, then SpawnItems
 * writes the fixed content of the entries and ends in CheckItems, which gives each its owned,
 * buyable or locked look. A buy button leads to BuyUpgrade, which takes the price, records the
 * upgrade and runs CheckItems again. An entry's place in the list, its object name and its
 * catalogue item share one index, and the code relies on the three agreeing.
 */
#include "menu/Shop.h"

#include <charconv>

#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "menu/MoneyShop.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/lang/Localization.h"
#include "platform/render/SpriteField.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {

constexpr float kGap = 30;  // space above every entry

struct IconTint {
    const char* sprite;
    Color tint;
};
// The upgrade icons are white art; these names get the family's colour.
constexpr IconTint kIconTints[] = {
    {"money-stack", {0.47f, 1, 0, 1}},     {"road", {0.8f, 0.8f, 0.8f, 1}},
    {"speedometer", {1, 0.47f, 0.16f, 1}}, {"steering-wheel", {1, 0.7f, 0.48f, 1}},
    {"walk", {0.37f, 0.83f, 0.37f, 1}},    {"whistle", {1, 0.32f, 0, 1}},
};

// A missing child is passed over, so an entry need not have every part. The name may be a path,
// such as "stars/1star".
void Show(GameObject& entry, const char* child, bool on) {
    if (GameObject* o = entry.FindChild(child)) o->SetActive(on);
}

// Null when either the child or the component on it is missing, so callers test the result before
// writing to it.
template <class T>
T* ChildComponent(GameObject& entry, const char* child) {
    GameObject* o = entry.FindChild(child);
    return o ? o->GetComponent<T>() : nullptr;
}

// The entry's index is its name; -1 for a name that is not a number.
int IndexFromName(const std::string& name) {
    int index = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be digits: "12" gives 12, while "12a" stops early and an empty name is
    // an error, and both give -1.
    return (error == std::errc{} && end == name.data() + name.size()) ? index : -1;
}

}  // namespace

void Shop::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<Shop>("Shop")
        .Field("shop_items", &Shop::shop_items)
        .Field("item_prefab", &Shop::item_prefab)
        .Field("item_width", &Shop::item_width)
        .Field("game_currency", &Shop::game_currency)
        .Field("diamond_currency", &Shop::diamond_currency)
        .Method("SpawnItems", &Shop::SpawnItems)
        .Method("CheckItems", &Shop::CheckItems)
        .Method("BuyUpgrade", &Shop::BuyUpgrade);
}

// The lookups come before SpawnItems because it finishes with CheckItems, which does nothing
// without the game manager.
void Shop::Start() {
    if (GameObject* o = gameObject().world().Find(GameManager::kObjectName)) GM = o->GetComponent<GameManager>();
    if (GameObject* o = gameObject().world().Find("AudioManager")) audio = o->GetComponent<AudioManager>();
    if (!GM) LogLine("Shop: no GameManager in the scene.");
    SpawnItems();
}

void Shop::SpawnItems() {
    GameObject* content = gameObject().world().Find(kContentPath);
    if (!content) {
        LogLine("Shop: no entry list at ", kContentPath, ".");
        return;
    }
    auto* contentRect = content->GetComponent<RectTransform>();
    // The loop appends, so the list starts empty; CheckItems pairs position i here with
    // shop_items[i].
    shop_items_GO.clear();
    const Ref<Shop> self(this);
    for (size_t i = 0; i < shop_items.size(); ++i) {
        if (static_cast<int>(i) >= content->childCount()) {
            LogLine("Shop: only ", content->childCount(), " entries for ", shop_items.size(), " upgrades.");
            break;
        }
        const ShopItem& item = shop_items[i];
        const float fi = static_cast<float>(i);
        // The content grows by one pitch per entry so that the list can scroll to its end: with
        // the default width that is 394 + 30 = 424.
        if (contentRect) contentRect->sizeDelta = contentRect->sizeDelta + Vec2{0, item_width + kGap};

        GameObject& entry = *content->GetChild(static_cast<int>(i));
        // The buy listener reads this name back as the catalogue index.
        entry.SetName(std::to_string(i));
        // Entries hang downwards from the top with a gap above each: with the default width entry
        // 0 sits at -30 and entry 1 at -(394 + 60) = -454.
        if (auto* rect = entry.GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0, -(item_width * fi + kGap * (fi + 1))});

        if (auto* icon = ChildComponent<Image>(entry, "icon")) {
            icon->sprite = item.icon;
            // An icon whose name is not in the table keeps the colour the entry already has.
            for (const IconTint& t : kIconTints)
                if (item.icon.Name() == t.sprite) icon->color = t.tint;
        }
        for (const char* info : {"to_buy/Info", "owned/Info"})
            if (auto* text = ChildComponent<Text>(entry, info)) text->SetKey(item.info);
        if (auto* price = ChildComponent<Text>(entry, "to_buy/price")) price->SetNumber(item.price);

        if (item.stars <= 0) {
            Show(entry, "stars", false);
        } else {
            Show(entry, "stars", true);
            Show(entry, "stars/1star", item.stars == 1);
            Show(entry, "stars/2stars", item.stars == 2);
            Show(entry, "stars/3stars", item.stars == 3);
        }
        if (auto* currency = ChildComponent<Image>(entry, "to_buy/currency"))
            currency->sprite = item.currency ? diamond_currency : game_currency;

        if (auto* button = ChildComponent<Button>(entry, "to_buy/buy_button")) {
            const Ref<GameObject> entryRef(entry);
            // Filling the list a second time would otherwise add another listener, and one click
            // would buy twice.
            button->RemoveAllListeners();
            // The index is taken from the entry's name at the click, and both references are
            // tested first because the shop or the entry may be gone by then.
            button->AddListener([self, entryRef] {
                if (self && entryRef) self->BuyUpgrade(IndexFromName(entryRef->name()));
            });
        }
        shop_items_GO.emplace_back(entry);
    }
    CheckItems();
}

void Shop::CheckItems() {
    if (!GM) return;
    // Noted on each pass so that Update repeats the work only after the language changes.
    checkedFor_ = Localization::Generation();
    for (size_t i = 0; i < shop_items_GO.size() && i < shop_items.size(); ++i) {
        if (!shop_items_GO[i]) continue;
        GameObject& entry = *shop_items_GO[i];
        const ShopItem& item = shop_items[i];
        bool owned = GM->playerHasUpgrade(item.id);
        bool locked = false;
        // Ownership wins: an upgrade the player has is never shown as locked, whatever it needs.
        if (!owned)
            for (const std::string& needed : item.needed_items)
                if (!GM->playerHasUpgrade(needed)) {
                    locked = true;
                    // The player is told which upgrade opens this one.
                    if (auto* label = ChildComponent<Text>(entry, "locked/label"))
                        label->SetKey("shop.locked", {TitleOf(needed)});
                    // Only the first missing upgrade in authored order is named; when two are
                    // missing, the second shows up after the first is bought.
                    break;
                }
        // Exactly one of the three states is true, since locked can only be set when the upgrade
        // is not owned.
        Show(entry, "to_buy", !owned && !locked);
        Show(entry, "owned", owned);
        Show(entry, "locked", locked);
        Show(entry, "icon", !locked);
        Show(entry, "stars", !locked);
    }
}

std::string Shop::TitleOf(const std::string& id) const {
    for (const ShopItem& item : shop_items)
        if (item.id == id && !item.title.empty()) return Localization::Instance().Translate(item.title);
    return id;
}

void Shop::Update() {
    // The lock messages name other upgrades in the player's language, which the settings may
    // change while the shop waits away.
    if (checkedFor_ != Localization::Generation()) CheckItems();
}

// Also takes the -1 that IndexFromName gives for a bad name; the range check turns it away before
// it can index the catalogue.
void Shop::BuyUpgrade(int order) {
    if (!GM || order < 0 || order >= static_cast<int>(shop_items.size())) {
        LogLine("Shop: no upgrade number ", order, " to buy.");
        return;
    }
    const ShopItem& item = shop_items[static_cast<size_t>(order)];
    // A reference, so the subtraction below changes the game manager's own balance in the chosen
    // currency.
    int& balance = item.currency ? GM->player_diamonds : GM->player_money;
    // A balance equal to the price is enough: 300 coins buy a 300-coin upgrade and leave 0.
    if (item.price > balance) {
        LogLine("Insufficient funds!");
        if (audio) audio->PlayAudio("error");
        GameObject* more = gameObject().world().Find("Canvas/more_money");
        MoneyShop* money = more ? more->GetComponent<MoneyShop>() : nullptr;
        if (money && money->insufficient_funds)
            money->StartRoutine(money->pop_up_animation(money->insufficient_funds, true));
        else
            LogLine("Shop: no insufficient-funds pop-up on Canvas/more_money.");
        // Leaves before the balance or the owned upgrades are touched.
        return;
    }
    balance -= item.price;
    GM->AddUpgrade(item.id);
    if (audio) audio->PlayAudio("success");
    // The bought entry turns to owned, and entries that needed it may open.
    CheckItems();
}

}  // namespace ct
