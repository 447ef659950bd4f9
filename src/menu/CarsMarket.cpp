/*
 * Turns car templates into a sorted catalogue, fills grid entries that already stand in the scene,
 * and sells the models. Start finds the game manager and the audio first, then imports and only
 * then fills the grid, because an entry's index is also its model's index in car_items. A tap
 * travels from the entry's name to BuyCar, which opens the colour window, reports a lack of money,
 * or charges the player and adds the model. Ownership is kept by the game manager alone, and
 * CheckItems repaints the grid from its answers.
 */
#include "menu/CarsMarket.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/AudioManager.h"
#include "game/GameManager.h"
#include "level/WarningAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteCache.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

namespace {

constexpr float kGap = 30;          // space above every row
constexpr float kColumnX = 125;     // the two columns sit at -125 and +125
constexpr float kMarkUp = 1.1f;     // the market's margin on a model's base price
constexpr Color kOwnedLook{1, 1, 1, 1};
constexpr Color kNotOwnedLook{0.15f, 0.15f, 0.15f, 1};

// Gives the first component of that type, or null. The pointer leads into node itself, so it must
// not outlive the template's data.
const Json* ComponentOf(const Json& node, const char* type) {
    if (!node.contains("components")) return nullptr;
    for (const Json& c : node.at("components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Looks at direct children only, by exact name, and gives null when there is none.
const Json* ChildOf(const Json& node, const char* name) {
    if (!node.contains("children")) return nullptr;
    for (const Json& c : node.at("children"))
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// A missing, empty or non-text path gives an empty sprite instead of a cache lookup.
Sprite SpriteAt(const Json& path) {
    return path.is_string() && !path.get<std::string>().empty() ? SpriteCache::Get(path.get<std::string>()) : Sprite();
}

// The whole name must be a number: "12" gives 12, while "12a", an empty name or one too large for
// an int gives -1, which BuyCar turns away.
int IndexFromName(const std::string& name) {
    int index = -1;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    return (error == std::errc{} && end == name.data() + name.size()) ? index : -1;
}

// Null covers both a missing child and a missing component, so callers need a single test and an
// incomplete entry is filled as far as it goes.
template <class T>
T* ChildComponent(GameObject& parent, const char* child) {
    GameObject* o = parent.FindChild(child);
    return o ? o->GetComponent<T>() : nullptr;
}

void Show(GameObject& parent, const char* child, bool on) {
    if (GameObject* o = parent.FindChild(child)) o->SetActive(on);
}

}  // namespace

void CarsMarket::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<CarsMarket>("CarsMarket")
        .Field("item_prefab", &CarsMarket::item_prefab)
        .Field("item_width", &CarsMarket::item_width)
        .Field("item_height", &CarsMarket::item_height)
        .Field("ColorVariationsGO", &CarsMarket::ColorVariationsGO)
        .Field("BackButton", &CarsMarket::BackButton)
        .Method("BuyCar", &CarsMarket::BuyCar)
        .Method("CloseCarColorVariations", &CarsMarket::CloseCarColorVariations);
}

void CarsMarket::Start() {
    World& world = gameObject().world();
    // Without a game manager the grid is still built, but CheckItems and BuyCar then do nothing to
    // ownership or money.
    if (GameObject* o = world.Find(GameManager::kObjectName)) GM = o->GetComponent<GameManager>();
    if (GameObject* o = world.Find("AudioManager")) audio = o->GetComponent<AudioManager>();
    if (!GM) LogLine("CarsMarket: no GameManager in the scene.");
    ImportCarInfo();
    SpawnItems();
}

// Absent parts keep their defaults, so a template without shop info still gets a price. The
// fraction is dropped: a base price of 75 becomes 82.5 and sells for 82.
CarItem CarsMarket::ItemFromTemplate(const Template& car) {
    CarItem item;
    item.id = car.name();
    int basePrice = 50, value = 1;  // CarShopInfo's own defaults
    if (const Json* info = ComponentOf(car.data(), "CarShopInfo")) {
        basePrice = info->value("price", basePrice);
        value = info->value("value", value);
    }
    // Single precision, as the price has always been worked out: 50 sells for 55.
    item.price = static_cast<int>(std::floor(static_cast<float>(basePrice) * kMarkUp));
    item.value = value;
    if (const Json* body = ChildOf(car.data(), "body")) {
        if (const Json* renderer = ComponentOf(*body, "SpriteRenderer"))
            item.image = SpriteAt(renderer->value("sprite", Json()));
        // An unusable path still adds an empty sprite, so later variations keep their positions;
        // the colour window picks them by index.
        if (const Json* colors = ComponentOf(*body, "CarColor"); colors && colors->contains("availableColors"))
            for (const Json& path : colors->at("availableColors")) item.variations.push_back(SpriteAt(path));
    }
    return item;
}

void CarsMarket::ImportCarInfo() {
    const std::vector<TemplateRef> cars = Template::LoadAll("NewCars");
    LogLine("CarsMarket: ", cars.size(), " car templates loaded.");
    car_items.clear();
    for (const TemplateRef& car : cars)
        if (car) car_items.push_back(ItemFromTemplate(*car));
    // The stable sort keeps models of equal price and value in the order they were loaded.
    std::stable_sort(car_items.begin(), car_items.end(),
                     [](const CarItem& a, const CarItem& b) { return CompareCars(a, b) < 0; });
}

// Equal models must give 0: the sort tests for a negative result, and a tie that counted as
// smaller both ways would break its ordering.
int CarsMarket::CompareCars(const CarItem& car1, const CarItem& car2) {
    if (car1.price != car2.price) return car1.price < car2.price ? -1 : 1;
    if (car1.value != car2.value) return car1.value < car2.value ? -1 : 1;
    return 0;
}

void CarsMarket::SpawnItems() {
    car_items_GO.clear();
    GameObject* content = gameObject().world().Find(kContentPath);
    if (!content) {
        LogLine("CarsMarket: no grid at ", kContentPath, ".");
        return;
    }
    auto* contentRect = content->GetComponent<RectTransform>();
    const Ref<CarsMarket> self(this);
    for (size_t i = 0; i < car_items.size(); ++i) {
        // Entries are filled, never created, so a grid shorter than the catalogue leaves the last,
        // dearest models out.
        if (static_cast<int>(i) >= content->childCount()) {
            LogLine("CarsMarket: only ", content->childCount(), " grid entries for ", car_items.size(), " cars.");
            break;
        }
        const CarItem& car = car_items[i];
        // Integer division pairs the cars: 0 and 1 share row 0, 2 and 3 share row 1.
        const float row = static_cast<float>(i / 2);
        // The scrolled area grows once per row, at its left car. With a height of 122 each row
        // adds 152, so five cars add 456.
        if (i % 2 == 0 && contentRect) contentRect->sizeDelta = contentRect->sizeDelta + Vec2{0, item_height + kGap};

        GameObject& entry = *content->GetChild(static_cast<int>(i));
        // The name carries the index that the button's listener reads back when tapped.
        entry.SetName(std::to_string(i));
        // Y runs downwards from the top, with a gap before each row: at a height of 122, row 0
        // sits at -30 and row 1 at -182.
        if (auto* rect = entry.GetComponent<RectTransform>())
            rect->SetAnchoredPosition({i % 2 == 0 ? -kColumnX : kColumnX, -(item_height * row + kGap * (row + 1))});
        for (const char* picture : {"car_image", "shadow"})
            if (auto* image = ChildComponent<Image>(entry, picture)) image->sprite = car.image;
        if (auto* price = ChildComponent<Text>(entry, "value_tag/price/value")) price->SetNumber(car.price);
        if (auto* value = ChildComponent<Text>(entry, "value_tag/value/value"))
            value->SetKey("cars.value", {car.value});
        if (auto* button = ChildComponent<Button>(entry, "buy_button")) {
            const Ref<GameObject> entryRef(entry);
            // Filling an entry again would otherwise stack listeners, and one tap would call
            // BuyCar more than once.
            button->RemoveAllListeners();
            // The listener holds handles and tests both when tapped, since the market or the entry
            // may be gone by then.
            button->AddListener([self, entryRef] {
                if (self && entryRef) self->BuyCar(IndexFromName(entryRef->name()));
            });
        }
        car_items_GO.emplace_back(entry);
    }
    CheckItems();
}

// An owned model shows its bonus, its shadow and full colour; any other shows its price and a dark
// picture. The loop stops at the shorter list because the grid may hold fewer entries than the
// catalogue.
void CarsMarket::CheckItems() {
    if (!GM) return;
    for (size_t i = 0; i < car_items_GO.size() && i < car_items.size(); ++i) {
        if (!car_items_GO[i]) continue;
        GameObject& entry = *car_items_GO[i];
        const bool owned = GM->playerHasCar(car_items[i].id);
        Show(entry, "value_tag/price", !owned);
        Show(entry, "value_tag/value", owned);
        if (auto* image = ChildComponent<Image>(entry, "car_image")) image->color = owned ? kOwnedLook : kNotOwnedLook;
        Show(entry, "shadow", owned);
    }
}

void CarsMarket::BuyCar(int order) {
    if (!GM || order < 0 || order >= static_cast<int>(car_items.size())) {
        LogLine("CarsMarket: no car number ", order, " to buy.");
        return;
    }
    const CarItem& car = car_items[static_cast<size_t>(order)];
    // Ownership is tested before money, so tapping an owned model costs nothing and works even
    // with an empty purse.
    if (GM->playerHasCar(car.id)) {
        LogLine("Player already has car with id=", car.id);
        ShowCarColorVariations(car);
        if (audio) audio->PlayAudio("tap2");
        return;
    }
    // Exactly the price is enough: 55 coins buy a car that sells for 55.
    if (GM->player_money < car.price) {
        LogLine("Insufficient funds!");
        if (audio) audio->PlayAudio("error");
        GameObject* canvas = gameObject().world().Find("Canvas");
        GameObject* popUp = canvas ? canvas->FindChild("insufficient_funds") : nullptr;
        if (popUp) {
            // Activated here as well, so that a pop-up without the animation still appears.
            popUp->SetActive(true);
            if (auto* anim = popUp->GetComponent<WarningAnimation>()) anim->Open();
        }
        return;
    }
    GM->player_money -= car.price;
    GM->AddCar(car.id);
    ShowCarColorVariations(car);
    if (audio) audio->PlayAudio("success");
    // Repainting has to follow AddCar, or the new car would stay dark with its price showing.
    CheckItems();
}

void CarsMarket::ShowCarColorVariations(const CarItem& car) {
    if (!ColorVariationsGO) return;
    GameObject& window = *ColorVariationsGO;
    // The third and fourth slots show the third and fourth variations the other way round.
    struct Slot {
        const char* image;
        const char* shadow;
        size_t variation;
    };
    constexpr Slot kSlots[] = {{"car1", "car1_shadow", 0}, {"car2", "car2_shadow", 1},
                               {"car3", "car3_shadow", 3}, {"car4", "car4_shadow", 2}};
    // With three variations, "car4" shows index 2 and "car3", which wants index 3, stays empty.
    for (const Slot& slot : kSlots) {
        // A model with fewer variations leaves the slot empty rather than reading past its list.
        const Sprite sprite = slot.variation < car.variations.size() ? car.variations[slot.variation] : Sprite();
        for (const char* name : {slot.image, slot.shadow})
            if (auto* image = ChildComponent<Image>(window, name)) image->sprite = sprite;
    }
    // What the car is worth to the player: the bonus each time one crosses the map.
    if (auto* value = ChildComponent<Text>(window, "value"))
        value->SetKey("cars.colours_value", {car.value});
    // Back stays disabled while the window is up; CloseCarColorVariations is what enables it
    // again.
    if (BackButton) BackButton->SetInteractable(false);
    if (auto* anim = window.GetComponent<WarningAnimation>())
        anim->Open();
    else
        window.SetActive(true);
}

// The animated close hides the window some frames later, but the back button works again at once,
// even if there is no window.
void CarsMarket::CloseCarColorVariations() {
    if (ColorVariationsGO) {
        if (auto* anim = ColorVariationsGO->GetComponent<WarningAnimation>())
            anim->Close();
        else
            ColorVariationsGO->SetActive(false);
    }
    if (BackButton) BackButton->SetInteractable(true);
}

// Destroys the grid's entries but keeps the catalogue. SpawnItems creates no entries, so calling
// it afterwards cannot bring these back.
void CarsMarket::RemoveItems() {
    for (const Ref<GameObject>& entry : car_items_GO)
        if (entry) gameObject().world().Destroy(entry.get());
    car_items_GO.clear();
}

}  // namespace ct
