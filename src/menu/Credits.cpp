/*
 * Disables the button that opens the credits for as long as the panel is enabled, and opens the
 * privacy policy on request.
 */
#include "menu/Credits.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/services/BuildSettings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/UIControls.h"

namespace ct {

void Credits::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<Credits>("Credits")
        .Field("credits_button", &Credits::credits_button)
        .Method("ReadPrivacyPolicy", &Credits::ReadPrivacyPolicy);
}

void Credits::OnEnable() {
    if (credits_button) credits_button->SetInteractable(false);
}

// Undoes OnEnable however the panel gets hidden, so no closing code has to restore the button.
void Credits::OnDisable() {
    if (credits_button) credits_button->SetInteractable(true);
}

void Credits::ReadPrivacyPolicy() { UrlOpener::OpenUrl(BuildSettings::Current().privacyPolicyUrl); }

}  // namespace ct
