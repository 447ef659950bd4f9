// The scene and template loader takes whatever JSON a scene, map or template file holds, with
// every component of the game registered: it builds the trees, resolves their references and
// runs the components' checks, and either succeeds or fails with one DataError. Any other
// exception, crash or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/GameComponents.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ct;
    static World* world = [] {
        Log::SetEchoToStderr(false);
        RegisterAllComponents();
        return new World();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Json root = ParseJsonText(text, "fuzz.json");
        if (root.is_object() && root.contains("objects")) {
            // A scene: every top object built, then the references and the checks.
            SceneBuilder builder(*world, "fuzz.json");
            const Json& objects = root["objects"];
            if (!objects.is_array()) return 0;
            for (size_t i = 0; i < objects.size(); ++i) builder.Build(objects[i], "objects[" + std::to_string(i) + "]");
            builder.Resolve();
        } else {
            // A template, checked on its own as the game checks it when it loads it.
            Template::FromJson("fuzz", std::move(root), "fuzz.json");
        }
    } catch (const DataError&) {
    }
    return 0;
}
