// The drawing components that scenes and templates can name.
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteField.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void RegisterRenderComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        // A member of the drawable base, which the field binder cannot name through the type.
        .Custom("sortingOrder",
                [](SpriteRenderer& s, const Json& j, const FieldReader& r) { ReadField(j, s.sortingOrder, r); })
        .Field("flipX", &SpriteRenderer::flipX);
    registry.Add<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace ct
