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
// Deferred instances (scenes): an inactive template instance written in the scene itself is
// built as its bare object — the name, tag, layer and placement of the template's root with the
// scene's overrides — and its components and children are built the first time it becomes
// active in the hierarchy (a level scene switches on one of its maps). Its data is read then, and
// a fault in it is reported by that activation. An instance that a reference of the scene names
// or reaches into is built with the scene.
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
    // Leaves the inactive template instances written in the scene itself for their first
    // activation (a scene change does this).
    void SetDeferringInactiveInstances(bool defer) { deferring_ = defer; }
    // Builds the components and children of `object` from `node` (an instance node), as they would
    // have been built below it in the first place; Commit then hands them to the world. `object`
    // keeps its own fields.
    void BuildContentOf(GameObject& object, const Json& node, const std::string& fieldPath);
    // Hands the trees to the world under `parent`; they wake now.
    std::vector<GameObject*> Commit(GameObject* parent = nullptr);
    // Hands what BuildContentOf built to the world, below its object.
    void CommitContent();

    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    struct Context {
        GameObject* root = nullptr;  // nullptr: the scene itself
        std::shared_ptr<std::vector<FieldReader::Deferred>> refs;
    };
    GameObject* BuildNode(const Json& raw, const FieldReader& r, GameObject* parent, const Context& ctx,
                          const std::string& defaultName, bool forceInstance);
    // The keys of one node: its own fields (name, tag, placement...) and its content
    // (components, children).
    void ReadNode(const Json& node, const FieldReader& reader, GameObject* o, const Context& here, bool ownFields,
                  bool content);
    void ReadComponents(const Json& list, const FieldReader& r, GameObject* o);
    GameObject* ResolvePath(const Context& ctx, const std::string& path);
    GameObject* FindAbsolute(std::string_view path);
    // One step down a reference path: an object whose content waits is built first, so that a
    // reference sees what it always saw.
    GameObject* Built(GameObject* object);
    GameObject* ChildOf(GameObject* object, std::string_view path);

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
    GameObject* contentOwner_ = nullptr;  // the object of the world BuildContentOf builds below
    size_t childrenBefore_ = 0, componentsBefore_ = 0;  // what it had: a failed build leaves that
    bool committed_ = false;
    bool checkingAlone_ = false;
    bool deferring_ = false;
};

// Expands a node that names a template into the template's data merged with its overrides.
Json ExpandTemplateNode(const Json& node, const std::string& file, const std::string& fieldPath);

}  // namespace ct
