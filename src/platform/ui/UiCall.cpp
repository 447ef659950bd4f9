/*
 * Reads an authored call and later carries it out by name. ReadField checks the component type and
 * method against the registry while the data is read; Invoke looks both up again and runs the
 * method on the target's first living component of that type.
 */
#include "platform/ui/UiCall.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void UiCall::Invoke() const {
    if (!target) {
        LogLine("UI call ", component, ".", method, ": its target is gone");
        return;
    }
    const ComponentRegistry::TypeInfo* info = ComponentRegistry::Instance().Find(component);
    const ComponentRegistry::MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) {
        LogLine("UI call: no method ", component, ".", method);
        return;
    }
    for (const auto& c : target->components())
        if (c->typeName() == component && c->IsAlive()) {
            m->call(*c, argument);
            // Only the first match is called, and the loop does not touch the component list again
            // after the method has run.
            return;
        }
    LogLine("UI call: ", target->Path(), " has no ", component);
}

void ReadField(const Json& j, UiCall& out, const FieldReader& r) {
    if (!j.is_object()) r.Fail("expected {\"target\", \"component\", \"method\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "target")
            ReadField(it.value(), out.target, r.Child(k));
        else if (k == "component")
            ReadField(it.value(), out.component, r.Child(k));
        else if (k == "method")
            ReadField(it.value(), out.method, r.Child(k));
        else if (k == "argument")
            out.argument = it.value();
        else
            r.Child(k).Fail("unknown key '" + k + "'");
    }
    // A target is not demanded here; a call without one is read and then logs a line when invoked.
    // A missing argument stays null, which Toggle::SetIsOn replaces with the new state.
    if (out.component.empty() || out.method.empty()) r.Fail("a call needs \"component\" and \"method\"");
    const ComponentRegistry::TypeInfo* info = ComponentRegistry::Instance().Find(out.component);
    if (!info) r.Child("component").Fail("unknown component type '" + out.component + "'");
    // Reached only with a known type: this relies on Fail above not returning, as `info` is used
    // at once.
    if (!info->FindMethod(out.method)) r.Child("method").Fail("no method '" + out.method + "' of " + out.component);
}

}  // namespace ct
