#pragma once
// The tip panel that explains one traffic feature (the train, the speed zones ...) by its
// code: picture, title and explanation come from four parallel authored lists.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace ct {

class InfoTipsMenu : public Component {
public:
    static void Register();

    Ref<GameObject> InfoTip;  // WarningAnimation; children "Image", "title", "info"
    std::vector<std::string> codes;
    std::vector<Sprite> images;
    std::vector<std::string> titles;
    std::vector<std::string> infos;

    void ShowTip(const std::string& code);
    void Close();
};

}  // namespace ct
