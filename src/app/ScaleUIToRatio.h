#pragma once
// Scales its object once, when created, from the reference screen (720 x 1280) to the real
// one. With preserve_ratio the two axes follow the width and the height; without it the
// object widens by the extra width and takes its old width as its height.
#include "platform/core/Component.h"

namespace ct {

class ScaleUIToRatio : public Component {
public:
    static void Register();

private:
    float standard_width = 720;
    float standard_height = 1280;

public:
    bool preserve_ratio = true;

    void Awake() override;
};

}  // namespace ct
