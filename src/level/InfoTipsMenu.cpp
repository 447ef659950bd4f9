/*
 * Shows the tip for a traffic feature in one shared panel: the position of the code in codes picks
 * the entry of images, titles and infos. ShowTip opens the panel if needed and then replaces its
 * contents; Close hides it through its WarningAnimation, or directly when it has none.
 */
#include "level/InfoTipsMenu.h"

#include <algorithm>

#include "app/AudioManager.h"
#include "level/FeatureTint.h"
#include "level/WarningAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteField.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UIGraphic.h"

namespace ct {


void InfoTipsMenu::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<InfoTipsMenu>("InfoTipsMenu")
        .Field("InfoTip", &InfoTipsMenu::InfoTip)
        .Field("codes", &InfoTipsMenu::codes)
        .Field("images", &InfoTipsMenu::images)
        .Field("titles", &InfoTipsMenu::titles)
        .Field("infos", &InfoTipsMenu::infos)
        .Method("ShowTip", &InfoTipsMenu::ShowTip)
        .Method("Close", &InfoTipsMenu::Close);
}

void InfoTipsMenu::ShowTip(const std::string& code) {
    if (GameObject* holder = Find("AudioManager"))
        if (auto* audio = holder->GetComponent<AudioManager>()) audio->PlayAudio("tap2");
    if (!InfoTip) {
        LogLine("InfoTipsMenu.ShowTip(", code, "): no tip panel");
        return;
    }
    // A panel that is already open is not opened again; a second tip only swaps the contents.
    if (!InfoTip->activeSelf()) {
        if (auto* anim = InfoTip->GetComponent<WarningAnimation>()) anim->Open();
        else InfoTip->SetActive(true);
    }
    const auto it = std::find(codes.begin(), codes.end(), code);
    if (it == codes.end()) return;  // the panel keeps what it showed before
    const auto k = static_cast<size_t>(it - codes.begin());

    if (GameObject* o = InfoTip->FindChild("Image"))
        if (auto* image = o->GetComponent<Image>()) {
            // Each list is checked against its own length, since nothing forces the four to match:
            // with four codes and three images, the fourth code can still set its texts while the
            // picture stays as it was.
            if (k < images.size()) image->sprite = images[k];
            TintFeatureImage(*image, code);
        }
    if (GameObject* o = InfoTip->FindChild("title"))
        if (auto* text = o->GetComponent<Text>(); text && k < titles.size()) text->SetKey(titles[k]);
    if (GameObject* o = InfoTip->FindChild("info"))
        if (auto* text = o->GetComponent<Text>(); text && k < infos.size()) text->SetKey(infos[k]);
}

void InfoTipsMenu::Close() {
    if (!InfoTip) return;
    if (auto* anim = InfoTip->GetComponent<WarningAnimation>()) anim->Close();
    else InfoTip->SetActive(false);
}

}  // namespace ct
