#pragma once
// Anything that draws in world space: sprite renderers, the road surface of a map. The render
// system draws every active, enabled drawable each frame, in (sortingOrder, creation) order.
// A drawable that can tell when its drawing changes (DrawStamp) and stays the same for a while
// is drawn from a still picture instead (StillLayer): the map under the traffic.
#include <cstdint>
#include <cstring>

#include "platform/core/Component.h"

namespace ct {

class Draw2D;

// Mixes everything a drawing reads into one number.
class StampMixer {
public:
    StampMixer& Add(uint64_t value) {
        hash_ = (hash_ ^ value) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
        return *this;
    }
    StampMixer& Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Add(uint64_t{bits});
    }
    StampMixer& Add(const void* pointer) { return Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer))); }
    // Never 0, which means "cannot tell".
    uint64_t Done() const { return hash_ | 1; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

class WorldDrawable : public Component {
public:
    int sortingOrder = 0;
    virtual void DrawWorld(Draw2D& draw) = 0;
    // A number that changes whenever what DrawWorld would draw changes (art, colour,
    // placement), or 0 for "cannot tell": such a drawable is drawn afresh every frame.
    virtual uint64_t DrawStamp() const { return 0; }

private:
    friend class StillLayer;
    uint64_t seenStamp_ = 0;  // the stamp of the last frame drawn
    int sameFor_ = 0;         // frames it has kept that stamp
};

}  // namespace ct
