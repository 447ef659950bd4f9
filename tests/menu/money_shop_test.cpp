// The diamonds-to-coins exchange on its real panel: the balance check, the confirmation pop-up
// and its answers, the saved exchange, and the wallet display catching up.
#include <gtest/gtest.h>

#include <string>

#include "menu/ShopSceneFixture.h"

namespace ct {
namespace {

// Presses the exchange panel's real buttons, runs frames and then compares the balances held in GM
// with what the pop-ups, the save file and the wallet show. SetUp builds the scene and keeps
// pointers into it; Offer then starts an exchange, which moves no diamonds or coins until yes is
// pressed in the question. Pop-ups need frames to open and close, so a test runs some after a
// press before it judges their state.
class MoneyShopTest : public test::ShopSceneFixture {
protected:
    void SetUp() override {
        ShopSceneFixture::SetUp();
        BuildCanvas({"more_money", "insufficient_funds"});
        Frames(1);
        panel = At("Canvas/more_money");
        shop = panel->GetComponent<MoneyShop>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null shop.
        ASSERT_NE(shop, nullptr);
        popUp = Child(panel, "confirm_popup");
        notEnough = Child(At("Canvas"), "insufficient_funds");
    }
    void Offer(int item) { Press(panel, "offer" + std::to_string(item) + "/buy"); }
    // A pop-up has finished opening.
    bool Open(GameObject* p) { return p->activeSelf() && p->localScale().x == 1.0f; }

    GameObject* panel = nullptr;
    MoneyShop* shop = nullptr;
    GameObject* popUp = nullptr;
    GameObject* notEnough = nullptr;
};

TEST_F(MoneyShopTest, ExactlyTheCostOpensTheQuestionAndOneDiamondLessOnlyTheNotEnoughPopUp) {
    GM->player_money = 7;
    // One short of offer 0's cost of 10. The 7 coins show later that the exchange adds to the
    // balance: 7 + 500 = 507.
    GM->player_diamonds = 9;
    Offer(0);
    Frames(20);
    EXPECT_TRUE(Open(notEnough));
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_EQ(GM->player_diamonds, 9);
    EXPECT_EQ(GM->player_money, 7);

    shop->CloseInsufficientFunds();
    Frames(20);
    EXPECT_FALSE(notEnough->activeSelf());
    EXPECT_FLOAT_EQ(notEnough->localScale().x, 1.0f) << "closing restores the size for the next open";

    GM->player_diamonds = 10;
    Offer(0);
    Frames(20);
    EXPECT_TRUE(Open(popUp));
    EXPECT_EQ(TextOf(popUp, "message"), "Are you sure you want to buy 500 coins for 10 diamonds?");
    EXPECT_FALSE(notEnough->activeSelf());
    EXPECT_EQ(GM->player_diamonds, 10) << "nothing is paid before the answer";

    Press(popUp, "yes");
    Frames(20);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_EQ(GM->player_diamonds, 0);
    EXPECT_EQ(GM->player_money, 507);
}

TEST_F(MoneyShopTest, EachOfferAsksWithItsOwnFigures) {
    const struct {
        int item;
        const char* message;
    } cases[] = {
        {0, "Are you sure you want to buy 500 coins for 10 diamonds?"},
        {1, "Are you sure you want to buy 1,500 coins for 20 diamonds?"},
        {2, "Are you sure you want to buy 5,000 coins for 60 diamonds?"},
    };
    // Enough for each question to open, the dearest offer costing 60; as each is answered with no,
    // the same 1000 must be left.
    GM->player_diamonds = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Offer(c.item);
        Frames(20);
        EXPECT_EQ(TextOf(popUp, "message"), c.message);
        Press(popUp, "no");
        Frames(20);
        EXPECT_FALSE(popUp->activeSelf());
    }
    EXPECT_EQ(GM->player_diamonds, 1000);
    EXPECT_EQ(GM->player_money, 0);
}

TEST_F(MoneyShopTest, NoChangesNothingAndYesOnTheBigOfferPaysAndSaves) {
    GM->player_money = 100;
    GM->player_diamonds = 70;
    Offer(2);
    Frames(20);
    Press(popUp, "no");
    Frames(20);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_EQ(GM->player_money, 100);
    EXPECT_EQ(GM->player_diamonds, 70);
    // Besides showing that a refusal writes nothing, the missing file proves that the one read
    // further down comes from the yes.
    EXPECT_EQ(Saved().status, SaveFile::Status::Missing);
    EXPECT_EQ(shop->confirmState, 0) << "the answer is used up";

    Offer(2);
    Frames(20);
    Press(popUp, "yes");
    // One frame is enough for the payment and the save; the closing of the pop-up is checked only
    // after 20 more.
    Frames(1);
    EXPECT_EQ(GM->player_money, 5100);
    // 70 - 60 leaves exactly the 10 diamonds that offer 0 costs, so the last question can still
    // open and end at 5600 coins and 0 diamonds.
    EXPECT_EQ(GM->player_diamonds, 10);
    SaveFile::ReadResult saved = Saved();
    EXPECT_EQ(saved.status, SaveFile::Status::Loaded);
    EXPECT_EQ(saved.data.player_money, 5100);
    EXPECT_EQ(saved.data.player_diamonds, 10);
    EXPECT_EQ(CountLogLines("Player has bought item 2 of coins."), 1);
    Frames(20);
    EXPECT_FALSE(popUp->activeSelf());
    EXPECT_FLOAT_EQ(popUp->localScale().x, 1.0f);

    // A later question still works after the first was answered.
    Offer(0);
    Frames(20);
    EXPECT_TRUE(Open(popUp));
    Press(popUp, "yes");
    Frames(20);
    EXPECT_EQ(GM->player_money, 5600);
    EXPECT_EQ(GM->player_diamonds, 0);
}

TEST_F(MoneyShopTest, WalletShowsAnExchangeWithinHalfASecond) {
    GameObject* wallet = Child(panel, "header/wallet");
    GM->player_diamonds = 20;
    // Just over half a second, so the wallet already shows 20 and 0 and the later texts can only
    // come from the exchange.
    Frames(31);
    EXPECT_EQ(TextOf(wallet, "diamonds_pill/diamonds"), "20");
    EXPECT_EQ(TextOf(wallet, "coins_pill/coins"), "0");

    Offer(1);
    Frames(20);
    Press(popUp, "yes");
    Frames(30);  // half a second
    EXPECT_EQ(TextOf(wallet, "coins_pill/coins"), "1,500");
    EXPECT_EQ(TextOf(wallet, "diamonds_pill/diamonds"), "0");
}

}  // namespace
}  // namespace ct
