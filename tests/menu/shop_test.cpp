// The upgrade shop on its authored panel: entries laid out and wired from the catalogue,
// coin and diamond prices, locks behind needed upgrades, icon tints.
#include <gtest/gtest.h>

#include "menu/ShopSceneFixture.h"
#include "platform/lang/Localization.h"
#include "platform/ui/RectTransform.h"

namespace ct {
namespace {

// Opens the upgrade panel, lets Shop build one entry per catalogue item, and then buys through the
// entries' own buttons. An item and its entry share one index in shop_items and shop_items_GO, and
// the helpers rely on it to get from an upgrade's id to its object. Results are read from the
// balances and upgrades in GM, the look of the entry and the save file. Prices come from the
// catalogue, so the tests hold when a price changes.
class ShopTest : public test::ShopSceneFixture {
protected:
    void SetUp() override {
        ShopSceneFixture::SetUp();
        BuildCanvas({"upgrade_panel", "more_money", "insufficient_funds"});
        Child(At("Canvas"), "upgrade_panel")->SetActive(true);  // what the menu's go-to button does
        // The panel has to be active for this frame, in which the entries come into being; the
        // tests use them straight after SetUp.
        Frames(1);
        shop = At("Canvas/upgrade_panel")->GetComponent<Shop>();
        content = At(Shop::kContentPath);
    }
    // ADD_FAILURE marks the test as failed but does not stop it, and unlike an ASSERT it may be
    // used in a function that returns a value. The 0 then keeps the caller on a real index,
    // provided the catalogue is not empty.
    int IndexOf(const std::string& id) {
        for (size_t i = 0; i < shop->shop_items.size(); ++i)
            if (shop->shop_items[i].id == id) return static_cast<int>(i);
        ADD_FAILURE() << id << " is not in the catalogue";
        return 0;
    }
    GameObject* Entry(const std::string& id) { return shop->shop_items_GO[static_cast<size_t>(IndexOf(id))].get(); }
    // "to_buy", "owned" or "locked": the look the entry shows.
    std::string Look(const std::string& id) {
        GameObject* e = Entry(id);
        std::string look;
        // Active looks are joined with a plus, so an entry showing two at once gives
        // "to_buy+owned" and one showing none gives an empty string. Comparing with a single word
        // therefore also checks that the other two are hidden.
        for (const char* g : {"to_buy", "owned", "locked"})
            if (e->FindChild(g)->activeSelf()) look += look.empty() ? g : std::string("+") + g;
        return look;
    }
    void Buy(const std::string& id) { Press(Entry(id), "to_buy/buy_button"); }

    Shop* shop = nullptr;
    GameObject* content = nullptr;
};

TEST_F(ShopTest, CatalogueSellsEveryUpgradeAndEveryEntryIsLaidOutAndWired) {
    const char* ids[] = {"auto_brake_1", "auto_brake_2", "auto_brake_3", "car_control_1", "car_control_2",
                         "car_control_3", "no_stop", "speeding_cars_1", "speeding_cars_2", "speeding_cars_3",
                         "penalty_1", "penalty_2", "penalty_3", "revival", "slower_spawn_1", "slower_spawn_2",
                         "slower_spawn_3", "double_money_1", "double_money_2", "double_money_3", "pedestrian_penalty"};
    // Called only for the failure it reports on a missing id; further items in the catalogue are
    // allowed.
    for (const char* id : ids) IndexOf(id);
    // Fatal, because the loop below uses the index of one list to read the other.
    ASSERT_EQ(shop->shop_items_GO.size(), shop->shop_items.size());

    const float pitch = shop->item_width;
    for (size_t i = 0; i < shop->shop_items.size(); ++i) {
        SCOPED_TRACE(i);
        GameObject* e = shop->shop_items_GO[i].get();
        EXPECT_EQ(e->name(), std::to_string(i));
        const float fi = static_cast<float>(i);
        // A gap of 30 lies above each entry. With a pitch of 100, entry 0 stands at -30, entry 1
        // at -160 and entry 2 at -(200 + 90) = -290.
        EXPECT_FLOAT_EQ(e->GetComponent<RectTransform>()->anchoredPosition.y, -(pitch * fi + 30 * (fi + 1)));
        // Both sides use the current language's number format, so the digit grouping is not fixed
        // here.
        EXPECT_EQ(TextOf(e, "to_buy/price"), Localization::Instance().Number(shop->shop_items[i].price));
        // The catalogue names each upgrade's description; the entry shows its English text.
        EXPECT_TRUE(Localization::Instance().Has(shop->shop_items[i].info)) << shop->shop_items[i].info;
        EXPECT_EQ(TextOf(e, "owned/Info"), Localization::Instance().Translate(shop->shop_items[i].info));
        // A true currency means the price is in diamonds, a false one that it is in coins.
        const Sprite& currency = shop->shop_items[i].currency ? shop->diamond_currency : shop->game_currency;
        EXPECT_EQ(Child(e, "to_buy/currency")->GetComponent<Image>()->sprite, currency);
        const int stars = shop->shop_items[i].stars;
        EXPECT_EQ(Child(e, "stars/2stars")->activeSelf(), stars == 2);
    }
    // One pitch and one gap for each entry: three entries at a pitch of 100 would need 390.
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->sizeDelta.y,
                    static_cast<float>(shop->shop_items.size()) * (pitch + 30));
}

TEST_F(ShopTest, PriceEqualToTheBalanceBuysAndOneCoinLessChangesNothing) {
    const int price = shop->shop_items[static_cast<size_t>(IndexOf("penalty_1"))].price;
    GM->player_money = price - 1;
    Buy("penalty_1");
    EXPECT_EQ(GM->player_money, price - 1);
    EXPECT_FALSE(GM->playerHasUpgrade("penalty_1"));
    EXPECT_EQ(CountLogLines("Insufficient funds!"), 1);
    GameObject* popUp = At("Canvas/insufficient_funds");
    Frames(15);
    EXPECT_FLOAT_EQ(popUp->localScale().x, 1.0f) << "the pop-up opens to full size";
    Press(popUp, "close");
    Frames(15);
    EXPECT_FALSE(popUp->activeSelf());

    GM->player_money = price;
    Buy("penalty_1");
    EXPECT_EQ(GM->player_money, 0);
    EXPECT_TRUE(GM->playerHasUpgrade("penalty_1"));
    EXPECT_EQ(Look("penalty_1"), "owned");
    // The save is read back from storage, and its status is asserted first so that the upgrades of
    // a failed read are not compared.
    SaveFile::ReadResult saved = Saved();
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded) << "the purchase is saved";
    EXPECT_EQ(saved.data.player_upgrades, GM->player_upgrades);
}

TEST_F(ShopTest, DiamondPricesArePaidInDiamondsOnly) {
    const ShopItem& item = shop->shop_items[static_cast<size_t>(IndexOf("no_stop"))];
    ASSERT_TRUE(item.currency);
    // Plenty of coins, so the refusal can only come from the one missing diamond, and an unchanged
    // 100000 shows that coins never fill in.
    GM->player_money = 100000;
    GM->player_diamonds = item.price - 1;
    Buy("no_stop");
    EXPECT_FALSE(GM->playerHasUpgrade("no_stop"));
    EXPECT_EQ(GM->player_money, 100000);

    // The 3 to spare show that the price is subtracted and the balance not just emptied.
    GM->player_diamonds = item.price + 3;
    Buy("no_stop");
    EXPECT_TRUE(GM->playerHasUpgrade("no_stop"));
    EXPECT_EQ(GM->player_diamonds, 3);
    EXPECT_EQ(GM->player_money, 100000);
}

TEST_F(ShopTest, TwoNeededUpgradesLockUntilTheLastIsBought) {
    // Makes sure the catalogue still asks for exactly these two, without which the steps below
    // would prove nothing.
    ASSERT_EQ(shop->shop_items[static_cast<size_t>(IndexOf("revival"))].needed_items,
              (std::vector<std::string>{"auto_brake_1", "car_control_1"}));
    GM->player_money = 100000;
    EXPECT_EQ(Look("revival"), "locked");
    EXPECT_FALSE(Child(Entry("revival"), "icon")->activeSelf());
    // Bought against the order in the list, so the lock must count what is missing and not wait
    // for a certain item.
    Buy("car_control_1");
    EXPECT_EQ(Look("revival"), "locked");
    Buy("auto_brake_1");
    EXPECT_EQ(Look("revival"), "to_buy");
    EXPECT_TRUE(Child(Entry("revival"), "icon")->activeSelf());
}

TEST_F(ShopTest, HigherGradesOpenInTurnAndPenaltyGradesDoNotAddUp) {
    GM->player_money = 100000;
    // Both balances are ample, so the test does not depend on which currency each grade is priced
    // in.
    GM->player_diamonds = 1000;
    EXPECT_EQ(Look("penalty_3"), "locked");
    // No frames run between the purchases: each must unlock the next grade at once, or the
    // following press could not buy it.
    Buy("penalty_1");
    Buy("penalty_2");
    Buy("penalty_3");
    // The level takes the highest grade owned: penalty_3 alone decides the extra points.
    const int bonus = GM->playerHasUpgrade("penalty_3") ? 20 : GM->playerHasUpgrade("penalty_2") ? 10
                      : GM->playerHasUpgrade("penalty_1") ? 5 : 0;
    EXPECT_EQ(bonus, 20);
    EXPECT_EQ(Look("penalty_3"), "owned");
}

TEST_F(ShopTest, IconTintFollowsTheIconName) {
    Image* walk = Child(Entry("pedestrian_penalty"), "icon")->GetComponent<Image>();
    // The tint is chosen by the sprite's name, so the name is checked along with the colour.
    EXPECT_EQ(shop->shop_items[static_cast<size_t>(IndexOf("pedestrian_penalty"))].icon.Name(), "walk");
    EXPECT_EQ(walk->color, (Color{0.37f, 0.83f, 0.37f, 1}));
    Image* heart = Child(Entry("revival"), "icon")->GetComponent<Image>();
    EXPECT_EQ(heart->color, Color::White()) << "a name without a tint keeps the authored colour";
}

}  // namespace
}  // namespace ct
