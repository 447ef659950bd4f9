/*
 * Looks up registered component types by name or by C++ type, and marks new components with what
 * the registry knows of them. Lookups return pointers into the registry's own records, or null
 * when nothing matches.
 */
#include "platform/scene/ComponentRegistry.h"

namespace ct {

// Built on first call, so registration code may run during static initialisation.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentRegistry::FieldInfo* ComponentRegistry::TypeInfo::FindField(const std::string& field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const ComponentRegistry::MethodInfo* ComponentRegistry::TypeInfo::FindMethod(const std::string& method) const {
    for (const MethodInfo& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const std::string* ComponentRegistry::NameOf(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : &it->second->name;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_) out.push_back(name);
    return out;
}

// Called from the create function that Add sets up. The component keeps a pointer to the record's
// name, not a copy, so the record must outlive it.
void ComponentRegistry::SetTypeFlags(Component& c, bool hasUpdate) {
    c.hasUpdate_ = hasUpdate;
    if (const std::string* n = Instance().NameOf(typeid(c))) c.typeName_ = n;
}

const std::string* RegisteredTypeName(const std::type_info& type) {
    const std::string* n = ComponentRegistry::Instance().NameOf(type);
    // Stands in for an unregistered type, so the caller gets a valid pointer in either case.
    static const std::string empty;
    return n ? n : &empty;
}

}  // namespace ct
