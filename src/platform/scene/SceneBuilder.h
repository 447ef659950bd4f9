#pragma once
// Builds object trees from authored JSON: first every object and component, detached from the
// world; then the references between them (paths); only then are the trees handed to the
// world, where they wake. A data error at any step leaves nothing behind.
//
// Node format:
//   { "name": "car", "tag": "Car", "layer": "Car", "active": true,
//     "position": [x, y, z], "rotation": degrees-about-z or [x, y, z], "scale": [x, y(, z)],
//     "template": "NewCars/car_01",          // an instance of a template, with overrides:
//     "components": [ { "type": "CarController", "enabled": true, "optimalSpeed": 0.075 } ],
//     "children": [ ...nodes... ] }
// In an instance, components override the template's component of the same type (the n-th
// override of a type goes to the n-th component of that type) and children override the
// template's child of the same name; anything else is added.
// Reference paths: relative to the template instance they are written in ("body/sensor",
// "." for its root, ".." for the object above it); "/a/b" starts at the scene's top-level
// objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/FieldReader.h"

namespace ct {

class World;

class SceneBuilder {
public:
    SceneBuilder(World& world, std::string file);
    ~SceneBuilder();

    // Builds one tree; `instanceName` names the root when the node is a template's data.
    GameObject* Build(const Json& node, const std::string& fieldPath, const std::string& instanceName = "",
                      bool isTemplateRoot = false);
    // Resolves every reference, then runs the checks of every component built (what each
    // relies on in its tree); throws DataError for a path that names nothing or a failed check.
    void Resolve();
    // A template checked on its own cannot see the scene it will be placed in: its "/..."
    // references are only resolved where it is placed.
    void SetCheckingTemplateAlone(bool alone) { checkingAlone_ = alone; }
    // Hands the trees to the world under `parent`; they wake now.
    std::vector<GameObject*> Commit(GameObject* parent = nullptr);

    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    struct Context {
        GameObject* root = nullptr;  // nullptr: the scene itself
        std::shared_ptr<std::vector<FieldReader::Deferred>> refs;
    };
    GameObject* BuildNode(const Json& raw, const FieldReader& r, GameObject* parent, const Context& ctx,
                          const std::string& defaultName, bool forceInstance);
    void ReadComponents(const Json& list, const FieldReader& r, GameObject* o);
    GameObject* ResolvePath(const Context& ctx, const std::string& path) const;
    GameObject* FindAbsolute(std::string_view path) const;

    struct PendingCheck {
        const Component* component;
        const std::vector<ComponentCheck>* checks;
        FieldReader reader;
    };

    World& world_;
    std::string file_;
    std::vector<PendingCheck> checks_;
    std::vector<std::unique_ptr<GameObject>> arena_;
    std::vector<GameObject*> roots_;
    std::vector<Context> contexts_;
    bool committed_ = false;
    bool checkingAlone_ = false;
};

// Expands a node that names a template into the template's data merged with its overrides.
Json ExpandTemplateNode(const Json& node, const std::string& file, const std::string& fieldPath);

}  // namespace ct
