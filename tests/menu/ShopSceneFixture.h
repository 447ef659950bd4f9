#pragma once
// The menu's shop panels as the game authors them (the real prefabs under a "Canvas"), with a
// game manager on a fresh data directory, stepped frame by frame.
#include <string>
#include <vector>

#include "game/GameManagerFixture.h"
#include "level/WarningAnimation.h"
#include "menu/CarsMarket.h"
#include "menu/DailyRewards.h"
#include "menu/MenuNavigator.h"
#include "menu/MoneyAreaText.h"
#include "menu/MoneyShop.h"
#include "menu/Shop.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "traffic/CarColor.h"
#include "traffic/CarShopInfo.h"

namespace ct::test {

class ShopSceneFixture : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        RegisterUiComponents();
        WarningAnimation::Register();
        Shop::Register();
        CarsMarket::Register();
        MoneyShop::Register();
        MoneyAreaText::Register();
        DailyRewards::Register();
        MenuNavigator::Register();
        GM = MakeManager();
        world.RunFrame(kFrame);
    }

    // Builds "Canvas" with the named menu prefabs (and an empty "Main Camera" for the back
    // buttons' calls); the components wake now and start on the next frame.
    void BuildCanvas(const std::vector<std::string>& prefabs) {
        Json canvas = {{"name", "Canvas"}, {"components", Json::array({{{"type", "Canvas"}}})}, {"children", Json::array()}};
        for (const std::string& p : prefabs) canvas["children"].push_back({{"template", "prefabs/menu/" + p}});
        if (!world.Find("Main Camera")) world.CreateObject("Main Camera")->AddComponent<MenuNavigator>();
        SceneBuilder b(world, "shop_test.json");
        b.Build(canvas, "objects[0]");
        b.Resolve();
        b.Commit();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }
    GameObject* At(const std::string& path) {
        GameObject* o = world.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    GameObject* Child(GameObject* o, const std::string& path) {
        GameObject* c = o ? o->FindChild(path) : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    void Press(GameObject* o, const std::string& buttonPath) {
        GameObject* b = Child(o, buttonPath);
        ASSERT_NE(b, nullptr);
        b->GetComponent<Button>()->Click();
    }
    std::string TextOf(GameObject* o, const std::string& path) {
        GameObject* c = Child(o, path);
        return c ? c->GetComponent<Text>()->text : "";
    }

    static constexpr double kFrame = 1.0 / 60;
    GameManager* GM = nullptr;
};

}  // namespace ct::test
