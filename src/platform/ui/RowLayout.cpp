/*
 * Gathers the active items anew each frame, then spreads their anchored x around 0.
 */
#include "platform/ui/RowLayout.h"

#include "platform/ui/RectTransform.h"

namespace ct {

void RowLayout::Update() {
    std::vector<RectTransform*>& shown = shown_;
    shown.clear();
    for (const Ref<GameObject>& item : items)
        if (item && item->activeSelf())
            if (RectTransform* rect = RectTransform::Of(*item)) shown.push_back(rect);
    // Three items 132 apart land at -132, 0 and 132. The test for none keeps the unsigned size() -
    // 1 from wrapping.
    const float first = -0.5f * spacing * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
    for (size_t k = 0; k < shown.size(); ++k)
        shown[k]->SetAnchoredPosition({first + spacing * static_cast<float>(k), shown[k]->anchoredPosition.y});
}

}  // namespace ct
