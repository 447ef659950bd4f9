/*
 * Maps component names and C++ types to records of type-erased functions that create a component,
 * fill its fields, check it and call its methods. Add makes the record and returns a Builder,
 * whose chained calls append to it. Each stored function takes a plain Component and casts it back
 * to the registered type, so a record may only be used on components of that type.
 */
#pragma once
// The component registry: each component type registers its name and its authored fields
// once; templates and scenes then create components by name and fill those fields.
//
//   registry.Add<CarController>("CarController")
//       .Field("optimalSpeed", &CarController::optimalSpeed)
//       .Field("timeToBreak", &CarController::timeToBreak);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/FieldReader.h"

namespace ct {

class ComponentRegistry {
public:
    struct FieldInfo {
        std::string name;
        std::function<void(Component&, const Json&, const FieldReader&)> read;
    };
    // A method that authored UI controls may call ("onClick": GoToMenu, SetReviveState(1)).
    struct MethodInfo {
        std::string name;
        std::function<void(Component&, const Json& argument)> call;
    };
    // FindField and FindMethod return pointers into these vectors, which a later registration on
    // the same record may invalidate by making them grow.
    struct TypeInfo {
        std::string name;
        // Hands ownership to the caller, with the update flag and type name already set.
        std::function<std::unique_ptr<Component>()> create;
        std::vector<FieldInfo> fields;
        std::vector<MethodInfo> methods;
        std::vector<ComponentCheck> checks;  // see ComponentCheck
        const FieldInfo* FindField(const std::string& field) const;
        const MethodInfo* FindMethod(const std::string& method) const;
    };

    template <class T>
    class Builder {
    public:
        // Keeps a reference only, so the record has to outlive the builder.
        explicit Builder(TypeInfo& info) : info_(info) {}
        template <class M>
        Builder& Field(const std::string& name, M T::*member) {
            // The member pointer is captured by value, so the function still works after the
            // builder is gone. The cast is unchecked: the component must really be a T.
            info_.fields.push_back({name, [member](Component& c, const Json& j, const FieldReader& r) {
                                        ReadField(j, static_cast<T&>(c).*member, r);
                                    }});
            return *this;
        }
        // A field whose numbers must lie within limits.
        template <class M>
        Builder& Field(const std::string& name, M T::*member, Limits limits) {
            info_.fields.push_back({name, [member, limits](Component& c, const Json& j, const FieldReader& r) {
                                        ReadField(j, static_cast<T&>(c).*member, r, limits);
                                    }});
            return *this;
        }
        // What the component relies on once its tree is built (see ComponentCheck).
        Builder& Check(std::function<void(const T&, const FieldReader&)> check) {
            info_.checks.push_back(
                [check](const Component& c, const FieldReader& r) { check(static_cast<const T&>(c), r); });
            return *this;
        }
        // A field whose value needs custom reading.
        Builder& Custom(const std::string& name, std::function<void(T&, const Json&, const FieldReader&)> read) {
            // The reader gets the whole component, so one authored field can set several members.
            info_.fields.push_back({name, [read](Component& c, const Json& j, const FieldReader& r) {
                                        read(static_cast<T&>(c), j, r);
                                    }});
            return *this;
        }

        // The authored argument is ignored. The overloads below are chosen by the method's
        // parameter type, and each replaces an argument of the wrong JSON type with a default
        // instead of failing.
        Builder& Method(const std::string& name, void (T::*method)()) {
            info_.methods.push_back({name, [method](Component& c, const Json&) { (static_cast<T&>(c).*method)(); }});
            return *this;
        }
        Builder& Method(const std::string& name, void (T::*method)(int)) {
            info_.methods.push_back({name, [method](Component& c, const Json& a) {
                                         (static_cast<T&>(c).*method)(a.is_number() ? a.get<int>() : 0);
                                     }});
            return *this;
        }
        // Only a JSON true gives true; a number such as 1 gives false.
        Builder& Method(const std::string& name, void (T::*method)(bool)) {
            info_.methods.push_back({name, [method](Component& c, const Json& a) {
                                         (static_cast<T&>(c).*method)(a.is_boolean() && a.get<bool>());
                                     }});
            return *this;
        }
        Builder& Method(const std::string& name, void (T::*method)(float)) {
            info_.methods.push_back({name, [method](Component& c, const Json& a) {
                                         (static_cast<T&>(c).*method)(a.is_number() ? a.get<float>() : 0.0f);
                                     }});
            return *this;
        }
        Builder& Method(const std::string& name, void (T::*method)(const std::string&)) {
            info_.methods.push_back({name, [method](Component& c, const Json& a) {
                                         (static_cast<T&>(c).*method)(a.is_string() ? a.get<std::string>() : "");
                                     }});
            return *this;
        }
        // Separate from the overload above because a pointer to a method taking a string by value
        // does not convert to one taking a const reference.
        Builder& Method(const std::string& name, void (T::*method)(std::string)) {
            info_.methods.push_back({name, [method](Component& c, const Json& a) {
                                         (static_cast<T&>(c).*method)(a.is_string() ? a.get<std::string>() : "");
                                     }});
            return *this;
        }

    private:
        TypeInfo& info_;
    };

    static ComponentRegistry& Instance();

    // Registering a type a second time changes nothing (the builder then writes into a scratch
    // record): live components keep pointing at the first record's name.
    template <class T>
    Builder<T> Add(const std::string& name) {
        // The scratch record is emptied each time and is in neither map, so fields added through
        // this builder are not seen by Find.
        if (byType_.count(typeid(T))) {
            scratch_ = TypeInfo{};
            return Builder<T>(scratch_);
        }
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        // The name is not captured but looked up by type when a component is created, which works
        // because the maps are filled before Add returns.
        info->create = []() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            SetTypeFlags(*c, OverridesUpdate<T>());
            return c;
        };
        // The reference and the raw pointer must both be taken before the move empties info. They
        // stay valid afterwards, since moving a unique_ptr leaves the record at its address.
        TypeInfo& ref = *info;
        byType_[typeid(T)] = info.get();
        byName_[name] = std::move(info);
        return Builder<T>(ref);
    }

    const TypeInfo* Find(const std::string& name) const;
    const std::string* NameOf(const std::type_info& type) const;
    std::vector<std::string> Names() const;

private:
    static void SetTypeFlags(Component& c, bool hasUpdate);
    // Owns the records; byType_ only points at them. The map is ordered, so Names comes out
    // sorted.
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    TypeInfo scratch_;
};

}  // namespace ct
