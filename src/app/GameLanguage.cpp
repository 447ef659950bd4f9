/*
 * Chooses the catalogue the texts are drawn from, by name for the player's choice and by code for
 * the system's languages.
 */
#include "app/GameLanguage.h"

#include "platform/core/Log.h"
#include "platform/lang/Localization.h"
#include "platform/services/SystemLocale.h"
#include "platform/storage/Preferences.h"

namespace ct {

void GameLanguage::ApplySetting() {
    Localization& lang = Localization::Instance();
    const std::string stored = Preferences::Instance().GetString(kPreferenceKey);
    if (!stored.empty() && lang.UseName(stored)) return;
    if (!stored.empty()) LogLine("GameLanguage: no catalogue for the stored language \"", stored, "\"");
    // Reached with nothing stored or with a stored name that has no catalogue; the stored
    // preference itself is left as it was.
    lang.UseCode(lang.BestMatch(SystemLocale::PreferredLanguages()));
}

// Switches the language without writing the preference; on failure it logs and returns false.
bool GameLanguage::Choose(const std::string& name) {
    if (Localization::Instance().UseName(name)) return true;
    LogLine("GameLanguage: no catalogue for \"", name, "\"");
    return false;
}

std::string GameLanguage::NameInUse() {
    return Localization::Instance().Current().name;
}

}  // namespace ct
