#pragma once
// An authored call from a UI control to a component method, written in JSON as
//   {"target": "/Canvas", "component": "IngameInterface", "method": "GoToMenu"}
//   {"target": "..", "component": "RespawnPopUp", "method": "SetReviveState", "argument": 1}
// The method must be registered with ComponentRegistry::Builder::Method.
#include <string>

#include "platform/scene/FieldReader.h"

namespace ct {

struct UiCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    Json argument;
    // Logs a line and does nothing when the target, component or method is missing.
    void Invoke() const;
};

void ReadField(const Json& j, UiCall& out, const FieldReader& r);

}  // namespace ct
