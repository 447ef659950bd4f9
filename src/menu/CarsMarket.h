#pragma once
// The car market of the menu: every car template of "NewCars" as a two-column grid sorted by
// price, with the owned models lit and the others dark; buying a model adds it to the traffic
// of every level. Its colour-variations window shows what an owned model looks like.
#include <string>
#include <vector>

#include "menu/CarItem.h"
#include "platform/core/Component.h"
#include "platform/scene/Template.h"

namespace ct {

class GameManager;
class AudioManager;
class Button;

class CarsMarket : public Component {
public:
    static constexpr const char* kContentPath = "Canvas/cars_panel/panel/Scroll View/Viewport/Content";

    static void Register();

    std::vector<CarItem> car_items;      // sorted by CompareCars
    TemplateRef item_prefab;             // authored; the entries already exist
    std::vector<Ref<GameObject>> car_items_GO;
    float item_width = 172;              // authored; the columns sit at fixed x
    float item_height = 122;             // vertical pitch of one row, gap excluded
    Ref<GameObject> ColorVariationsGO;
    Ref<Button> BackButton;

    void Start() override;
    void ImportCarInfo();
    // Negative when car1 sells first: cheaper first, then lower value.
    static int CompareCars(const CarItem& car1, const CarItem& car2);
    // The catalogue entry of one car template.
    static CarItem ItemFromTemplate(const Template& car);
    void SpawnItems();
    void CheckItems();
    void BuyCar(int order);
    void ShowCarColorVariations(const CarItem& car);
    void CloseCarColorVariations();
    void RemoveItems();

private:
    Ref<GameManager> GM;
    Ref<AudioManager> audio;
};

}  // namespace ct
