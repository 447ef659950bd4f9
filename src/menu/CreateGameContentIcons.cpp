/*
 * Walks the cards below its own object and gives each one an icon per feature code, laid out in a
 * centred row. For every code Create makes a copy of the item template, places it, looks up and
 * tints its picture, and wires its button to the tip panel. Positions depend on the template's
 * authored width, which is read from its data before any copy exists.
 */
#include "menu/CreateGameContentIcons.h"

#include "level/FeatureTint.h"
#include "level/InfoTipsMenu.h"
#include "menu/GameContent.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteField.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

void CreateGameContentIcons::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<CreateGameContentIcons>("CreateGameContentIcons")
        .Field("item", &CreateGameContentIcons::item)
        .Field("ids", &CreateGameContentIcons::ids)
        .Field("icons", &CreateGameContentIcons::icons)
        .Field("tips", &CreateGameContentIcons::tips)
        .Method("Create", &CreateGameContentIcons::Create);
}

void CreateGameContentIcons::Start() { Create(); }

void CreateGameContentIcons::Create() {
    // Copy the list first: instantiating under a card must not disturb the walk over the cards.
    const std::vector<GameObject*> cards = gameObject().children();
    for (GameObject* card : cards) {
        auto* game = card->GetComponent<GameContent>();
        // Children that are not cards, and cards without codes, get no row.
        if (!game || game->content.empty()) continue;
        GameObject* contents = card->FindChild("contents");
        if (!contents) {
            LogLine("CreateGameContentIcons: card ", card->name(), " has no \"contents\"");
            continue;
        }
        // There is one position per code even for unsupported counts, so positions[k] below stays
        // in range.
        const std::vector<float> positions = GetXPositions(static_cast<int>(game->content.size()));
        for (size_t k = 0; k < game->content.size(); ++k) {
            const std::string& code = game->content[k];
            GameObject* icon = Instantiate(item, contents);
            if (!icon) continue;
            icon->SetLocalPosition({positions[k], 0, 0});
            if (GameObject* o = icon->FindChild("illustration"))
                if (auto* image = o->GetComponent<Image>()) {
                    image->sprite = getSpriteById(code);
                    TintFeatureImage(*image, code);
                }
            icon->SetName(code);
            if (auto* button = icon->GetComponent<Button>()) {
                // The listener keeps its own copies of the handle and the code, and a tap does
                // nothing once the panel is gone.
                Ref<InfoTipsMenu> panel = tips;
                button->AddListener([panel, code] {
                    if (panel) panel->ShowTip(code);
                });
            }
        }
    }
}

// The first matching id wins, and stopping at the shorter list keeps an id without an icon from
// reading past the end.
Sprite CreateGameContentIcons::getSpriteById(const std::string& id) const {
    for (size_t i = 0; i < ids.size() && i < icons.size(); ++i)
        if (ids[i] == id) return icons[i];
    return {};
}

float CreateGameContentIcons::ItemWidth() const {
    if (!item) return 0;
    // The template's own rectangle, as authored: its root's RectTransform size.
    const Json& data = item->data();
    if (auto comps = data.find("components"); comps != data.end() && comps->is_array())
        for (const Json& c : *comps)
            if (c.value("type", "") == "RectTransform") {
                // The first element of the size is the width.
                if (auto size = c.find("sizeDelta"); size != c.end() && size->is_array() && !size->empty())
                    return (*size)[0].get<float>();
                return 100;  // a RectTransform's default size
            }
    return 0;
}

// Neighbours are one width plus 10 apart. With a width of 100, two icons sit at -55 and 55, and
// four at -165, -55, 55 and 165.
std::vector<float> CreateGameContentIcons::GetXPositions(int nr) const {
    const float w = ItemWidth();
    switch (nr) {
        case 1: return {0};
        case 2: return {-(w / 2 + 5), w / 2 + 5};
        case 3: return {-(w + 10), 0, w + 10};
        case 4: return {-(1.5f * w + 15), -(w / 2 + 5), w / 2 + 5, 1.5f * w + 15};
        default:
            LogLine("GetXPosition(): Only 1, 2, 3 or 4 items can be spawned. Tried for: ", nr);
            return std::vector<float>(static_cast<size_t>(nr > 0 ? nr : 0), 0.f);
    }
}

}  // namespace ct
