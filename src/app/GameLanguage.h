#pragma once
// The language the game speaks: the one the player chose in the settings (the preference
// "lang" holds the name of its toggle: "Deutsch"), else the system's when the game has it, else
// English. Choosing one applies at once: every text follows it from the next frame it draws.
#include <string>

namespace ct {

class GameLanguage {
public:
    GameLanguage() = delete;

    static constexpr const char* kPreferenceKey = "lang";

    // At start, from the stored choice or the system.
    static void ApplySetting();
    // The settings panel's choice, by the toggle's name; false when no catalogue has it.
    static bool Choose(const std::string& name);
    // The name of the language in use, as its toggle is named.
    static std::string NameInUse();
};

}  // namespace ct
