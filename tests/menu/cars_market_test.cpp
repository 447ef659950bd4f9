// The car market: prices with the market's margin, the grid sorted by price then value, the
// two-column layout, owned and not-owned looks, and buying (enough coins, too few, owned).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AudioManager.h"
#include "menu/ShopSceneFixture.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/lang/Localization.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

// Returns the clip names in the order they were played. The tests compare the whole list, so a
// missing, extra or misplaced sound fails as well as a wrong one.
std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const AudioPlayRecord& r : AudioDevice::Instance().PlayLog()) clips.push_back(r.clip);
    return clips;
}

// The market on the menu's real panel, with the game's own car templates.
class CarsMarketTest : public test::ShopSceneFixture {
protected:
    void SetUp() override {
        ShopSceneFixture::SetUp();
        // The player's data is loaded before the panel is built, so the entries can tell owned
        // cars from the others. A fatal failure in SetUp makes googletest skip the test body.
        ASSERT_EQ(GM->LoadData(), -1) << "a new player, with the three starting cars";
        GameObject* sound = world.CreateObject("AudioManager");
        sound->AddComponent<AudioSource>();
        sound->AddComponent<AudioManager>();
        BuildCanvas({"cars_panel", "insufficient_funds"});
        Child(At("Canvas"), "cars_panel")->SetActive(true);  // what the menu's go-to button does
        // Components start on the frame after they wake, so this frame has to run before anything
        // reads the market's list or entries.
        Frames(1);
        market = At("Canvas/cars_panel")->GetComponent<CarsMarket>();
        ASSERT_NE(market, nullptr);
        content = At(CarsMarket::kContentPath);
        window = Child(At("Canvas/cars_panel"), "color_variations");
        // Cleared last, so a test hears only the sounds that its own presses cause.
        AudioDevice::Instance().ClearPlayLog();
    }
    // The play log belongs to a process-wide singleton and outlives this test's world; without
    // this the next test would begin with old entries.
    void TearDown() override {
        AudioDevice::Instance().ClearPlayLog();
        ShopSceneFixture::TearDown();
    }
    // Gives the position of a car in the sorted list, which is also its position among the
    // entries. An unknown id records a failure and returns 0, so the caller goes on with the
    // cheapest car instead of an index out of range.
    int IndexOf(const std::string& id) {
        for (size_t i = 0; i < market->car_items.size(); ++i)
            if (market->car_items[i].id == id) return static_cast<int>(i);
        ADD_FAILURE() << id << " is not in the market";
        return 0;
    }
    // `car_items_GO` runs parallel to `car_items`: entry i shows car i. The index is not checked,
    // so it must come from IndexOf or stay below the list size.
    GameObject* Entry(int i) { return market->car_items_GO[static_cast<size_t>(i)].get(); }
    Vec2 PositionOf(int i) { return Entry(i)->GetComponent<RectTransform>()->anchoredPosition; }
    bool BackEnabled() { return Child(At("Canvas/cars_panel"), "header/back")->GetComponent<Button>()->interactable; }
    // The entry shows the owned look in every part, or the not-owned look in every part.
    void ExpectLook(int i, bool owned) {
        SCOPED_TRACE(market->car_items[static_cast<size_t>(i)].id);
        GameObject* e = Entry(i);
        // The price and the value tag exclude each other: a car for sale shows what it costs, an
        // owned one what it is worth.
        EXPECT_EQ(Child(e, "value_tag/price")->activeSelf(), !owned);
        EXPECT_EQ(Child(e, "value_tag/value")->activeSelf(), owned);
        EXPECT_EQ(Child(e, "shadow")->activeSelf(), owned);
        // A car not yet owned is darkened to 0.15 in each channel but stays opaque. The
        // parentheses around the colours are needed because the macro would otherwise split its
        // arguments at the commas inside the braces.
        EXPECT_EQ(Child(e, "car_image")->GetComponent<Image>()->color,
                  owned ? (Color{1, 1, 1, 1}) : (Color{0.15f, 0.15f, 0.15f, 1}));
    }

    CarsMarket* market = nullptr;
    GameObject* content = nullptr;
    GameObject* window = nullptr;
};

TEST_F(CarsMarketTest, EveryModelIsSoldCheapestFirstAndNewPlayersOwnTheirThreeCars) {
    ASSERT_EQ(market->car_items.size(), Template::LoadAll("NewCars").size());
    ASSERT_EQ(market->car_items_GO.size(), market->car_items.size());
    // Compares neighbours, so it starts at 1. Equal prices are allowed here; their order by value
    // has its own test below.
    for (size_t i = 1; i < market->car_items.size(); ++i)
        EXPECT_LE(market->car_items[i - 1].price, market->car_items[i].price) << i;
    // car_01 is authored at 50, car_03 at 60 and car_10 at 80.
    EXPECT_EQ(market->car_items[0].id, "car_01");
    // The market adds a tenth to the authored price: 50 becomes 55, 60 becomes 66 and 80 becomes
    // 88.
    EXPECT_EQ(market->car_items[0].price, 55);
    EXPECT_EQ(market->car_items[1].id, "car_03");
    EXPECT_EQ(market->car_items[1].price, 66);
    EXPECT_EQ(market->car_items[2].id, "car_10");
    EXPECT_EQ(market->car_items[2].price, 88);

    for (size_t i = 0; i < market->car_items.size(); ++i) {
        const CarItem& car = market->car_items[i];
        SCOPED_TRACE(car.id);
        GameObject* e = Entry(static_cast<int>(i));
        // An entry is named after its place in the sorted list, not after its car.
        EXPECT_EQ(e->name(), std::to_string(i));
        // Prices in the player's style: English groups thousands with commas.
        EXPECT_EQ(TextOf(e, "value_tag/price/value"), Localization::Instance().Number(car.price));
        EXPECT_EQ(TextOf(e, "value_tag/value/value"), "Value: " + std::to_string(car.value));
        EXPECT_EQ(Child(e, "car_image")->GetComponent<Image>()->sprite, car.image);
        // Two empty sprites would also pass the comparison above, so the image must have a name
        // too.
        EXPECT_FALSE(car.image.Name().empty());
        EXPECT_GE(car.variations.size(), 4u) << "the colours window shows four variations";
        ExpectLook(static_cast<int>(i), GM->playerHasCar(car.id));
    }
    // The loop above trusts `playerHasCar` for the expected look; these fixed ids make sure that
    // the answer itself is right for a new player.
    for (const char* id : {"car_01", "car_03", "car_10"}) ExpectLook(IndexOf(id), true);
    ExpectLook(IndexOf("car_02"), false);
}

TEST_F(CarsMarketTest, GridHasTwoColumnsAndEachSecondCarStartsNoNewRow) {
    // Car i stands in column i % 2, at x -125 or 125, and in row i / 2, at y -(30 + row * (h +
    // 30)). Car 4 is in row 2, which gives -(2 * h + 90).
    const float h = market->item_height;
    EXPECT_EQ(PositionOf(0), (Vec2{-125, -30}));
    EXPECT_EQ(PositionOf(1), (Vec2{125, -30}));
    EXPECT_EQ(PositionOf(2), (Vec2{-125, -(h + 60)}));
    EXPECT_EQ(PositionOf(3), (Vec2{125, -(h + 60)}));
    EXPECT_EQ(PositionOf(4), (Vec2{-125, -(2 * h + 90)}));

    // The content area is as tall as the rows: an odd car count still needs its last row.
    const std::vector<CarItem> all = market->car_items;
    auto* contentRect = content->GetComponent<RectTransform>();
    const Vec2 authored = {contentRect->sizeDelta.x, 0};
    // Of the full count and one less, one is even and the other odd, so both cases are met
    // whatever the number of templates.
    for (size_t cars : {all.size(), all.size() - 1, size_t{2}, size_t{1}}) {
        SCOPED_TRACE(cars);
        market->car_items.assign(all.begin(), all.begin() + static_cast<long>(cars));
        // Each pass starts again from height 0, so the height left by the pass before cannot
        // influence the result.
        contentRect->sizeDelta = authored;
        market->SpawnItems();
        // The integer division rounds up before the conversion to float: 1 or 2 cars need one row,
        // 3 cars need two.
        const float rows = static_cast<float>((cars + 1) / 2);
        EXPECT_FLOAT_EQ(contentRect->sizeDelta.y, rows * (h + 30));
        // SpawnItems runs again on the same market, so an equal count shows that the new entries
        // replace the old ones instead of joining them.
        EXPECT_EQ(market->car_items_GO.size(), cars);
    }
}

TEST_F(CarsMarketTest, ExactPriceBuysTheCarAndShowsItsColours) {
    const int i = IndexOf("car_02");
    // A copy, so the expected values below do not depend on what the purchase does to the market's
    // list.
    const CarItem car = market->car_items[static_cast<size_t>(i)];
    // The boundary case: a wallet that holds exactly the price is enough and ends at 0.
    GM->player_money = car.price;
    Press(Entry(i), "buy_button");
    EXPECT_EQ(GM->player_money, 0);
    EXPECT_TRUE(GM->playerHasCar(car.id));
    SaveFile::ReadResult saved = Saved();
    ASSERT_EQ(saved.status, SaveFile::Status::Loaded) << "the purchase is saved";
    // Both halves of the trade must be in the save, the new car and the emptied wallet.
    EXPECT_EQ(saved.data.player_cars, GM->player_cars);
    EXPECT_EQ(saved.data.player_money, 0);
    ExpectLook(i, true);
    EXPECT_EQ(Played(), std::vector<std::string>{"success"});

    EXPECT_TRUE(window->activeSelf());
    // What the value means to the player: the coins each crossing brings.
    EXPECT_EQ(TextOf(window, "value"), "+" + std::to_string(car.value) + (car.value == 1 ? " coin" : " coins") +
                                           " each time it crosses");
    // The last two slots show the third and fourth variations the other way round.
    const std::pair<const char*, size_t> slots[] = {{"car1", 0}, {"car2", 1}, {"car3", 3}, {"car4", 2}};
    for (auto [slot, variation] : slots) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Child(window, slot)->GetComponent<Image>()->sprite, car.variations[variation]);
        // Each shadow uses the same sprite as the car above it, so the two outlines match.
        EXPECT_EQ(Child(window, std::string(slot) + "_shadow")->GetComponent<Image>()->sprite, car.variations[variation]);
    }
    EXPECT_FALSE(BackEnabled()) << "no leaving the market while the colours are shown";
    Press(window, "close");
    // Closing may take a moment: 30 frames of 1/60 s give the window half a second to go.
    Frames(30);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(BackEnabled());
}

TEST_F(CarsMarketTest, OneCoinShortBuysNothingAndOpensTheNotEnoughPopUp) {
    const int i = IndexOf("car_02");
    // The other side of the boundary: one coin below the price must change neither the wallet nor
    // the cars.
    GM->player_money = market->car_items[static_cast<size_t>(i)].price - 1;
    Press(Entry(i), "buy_button");
    EXPECT_EQ(GM->player_money, market->car_items[static_cast<size_t>(i)].price - 1);
    EXPECT_FALSE(GM->playerHasCar("car_02"));
    ExpectLook(i, false);
    EXPECT_EQ(CountLogLines("Insufficient funds!"), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"error"});
    EXPECT_TRUE(Child(At("Canvas"), "insufficient_funds")->activeSelf());
    EXPECT_FALSE(window->activeSelf());
    // A new player has no save yet, so a refused purchase must leave none behind.
    EXPECT_EQ(Saved().status, SaveFile::Status::Missing);
}

TEST_F(CarsMarketTest, PressingAnOwnedCarChargesNothingAndOnlyShowsItsColours) {
    const int i = IndexOf("car_03");
    // Far more than the 66 that car_03 costs, so an unchanged wallet comes from owning the car and
    // not from lacking the coins.
    GM->player_money = 1000;
    const std::vector<std::string> carsBefore = GM->player_cars;
    Press(Entry(i), "buy_button");
    EXPECT_EQ(GM->player_money, 1000);
    EXPECT_EQ(GM->player_cars, carsBefore);
    EXPECT_EQ(CountLogLines("Player already has car with id=car_03"), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"tap2"});
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(Child(window, "car1")->GetComponent<Image>()->sprite, market->car_items[static_cast<size_t>(i)].variations[0]);
    EXPECT_FALSE(Child(At("Canvas"), "insufficient_funds")->activeSelf());
}

// Car templates of our own, to show how the market prices and orders models.
class CarsMarketCatalogueTest : public test::ShopSceneFixture {
protected:
    // Makes the text of a car template with one coloured body part. `shopInfo` is pasted in as it
    // is, so it must be a complete JSON object.
    static std::string Car(const std::string& shopInfo) {
        return R"({"components": [)" + shopInfo +
               R"(], "children": [{"name": "body", "components": [{"type": "SpriteRenderer"}, {"type": "CarColor"}]}]})";
    }
    test::TempAssets assets;
};

TEST_F(CarsMarketCatalogueTest, PricesCarryTheMarginAndEqualPricesSellTheLowerValueFirst) {
    // Written so that the file order is not the selling order.
    assets.Write("NewCars/a_dear_big.json", Car(R"({"type": "CarShopInfo", "price": 100, "value": 3})"));
    assets.Write("NewCars/b_dear_small.json", Car(R"({"type": "CarShopInfo", "price": 100, "value": 1})"));
    assets.Write("NewCars/c_base_two.json", Car(R"({"type": "CarShopInfo", "price": 50, "value": 2})"));
    // Without a price or value the defaults apply. It sells at 55, so the default price is 50, and
    // it comes before the car of value 2 at the same price.
    assets.Write("NewCars/d_base_default.json", Car(R"({"type": "CarShopInfo"})"));
    assets.Write("NewCars/e_free.json", Car(R"({"type": "CarShopInfo", "price": 0, "value": 1})"));
    // The market is created after the files are written, as it reads the templates when it starts
    // on the next frame.
    auto* market = world.CreateObject("market")->AddComponent<CarsMarket>();
    Frames(1);

    std::vector<std::pair<std::string, int>> sold;
    for (const CarItem& car : market->car_items) sold.emplace_back(car.id, car.price);
    const std::vector<std::pair<std::string, int>> expected = {
        {"e_free", 0}, {"d_base_default", 55}, {"c_base_two", 55}, {"b_dear_small", 110}, {"a_dear_big", 110}};
    EXPECT_EQ(sold, expected);

    // A free model is bought with an empty wallet.
    GM->player_money = 0;
    // BuyCar takes the index in the sorted list; 0 is e_free, whose price stays 0 with the margin
    // added.
    market->BuyCar(0);
    EXPECT_TRUE(GM->playerHasCar("e_free"));
    EXPECT_EQ(GM->player_money, 0);
}

}  // namespace
}  // namespace ct
