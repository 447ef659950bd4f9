#pragma once
// The pictures of the traffic features (tips, level cards) are drawn white; the train and the
// speed zones read better tinted. The tip panel and the level cards tint them alike.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UIGraphic.h"

namespace ct {

// Tints the image for the train ("train") and the speed zones ("speed"); any other code leaves
// its colour as it is.
inline void TintFeatureImage(Image& image, const std::string& code) {
    if (code == "train") image.color = Color{0.33f, 0.33f, 0.33f, 1};
    else if (code == "speed") image.color = Color{0.78f, 0.17f, 0.12f, 1};
}

}  // namespace ct
