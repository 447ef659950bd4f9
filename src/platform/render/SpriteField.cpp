#include "platform/render/SpriteField.h"

#include "platform/render/SpriteCache.h"
#include "platform/scene/Assets.h"

namespace ct {

void ReadField(const Json& j, Sprite& out, const FieldReader& r) {
    if (j.is_null()) {
        out = Sprite();
        return;
    }
    if (!j.is_string()) r.Fail("expected a sprite path such as \"sprites/ui/white.svg\"");
    const std::string path = j.get<std::string>();
    if (!path.empty() && !Assets::IsInside(path)) r.Fail("names a sprite outside the assets folder: '" + path + "'");
    // A missing file is logged once by the cache and drawn as nothing, like any missing art.
    out = path.empty() ? Sprite() : SpriteCache::Get(path);
}

}  // namespace ct
