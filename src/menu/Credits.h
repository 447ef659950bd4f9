#pragma once
// The credits pop-up, with the link to the privacy policy.
#include "platform/core/Component.h"

namespace ct {

class Button;

class Credits : public Component {
public:
    static void Register();
    Ref<Button> credits_button;  // the button that opens this panel

    void OnEnable() override;
    void OnDisable() override;
    // Opens the privacy policy (a build setting) in the browser.
    void ReadPrivacyPolicy();
};

}  // namespace ct
