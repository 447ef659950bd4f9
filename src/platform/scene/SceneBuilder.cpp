/*
 * Turns JSON nodes into object trees in three steps: Build creates the objects and components,
 * Resolve fills in the queued references and runs the component checks, and Commit or
 * CommitContent hands the result to the world. Template instances are merged with their overrides
 * as JSON before they are read, so one reader serves plain nodes and instances alike. Until the
 * commit the arena owns the new objects, while parent, child and root links are plain pointers
 * into it. Each tree and each built instance has a context, a root with its own list of
 * references, which decides what a relative path starts from. Inactive instances can be left as
 * bare objects that keep their node, and are built when first activated or when a reference
 * reaches them.
 */
#include "platform/scene/SceneBuilder.h"

#include <map>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace ct {
namespace {

// Overrides one component's fields, keeping the others.
void MergeComponents(Json& base, const Json& overrides) {
    // The caller's operator[] creates a null entry when the template has no components; that
    // becomes an empty list here.
    if (!base.is_array()) base = Json::array();
    std::map<std::string, int> seen;
    for (const Json& oc : overrides) {
        if (!oc.is_object() || !oc.contains("type") || !oc["type"].is_string()) {
            base.push_back(oc);  // reported when the component is read
            continue;
        }
        std::string type = oc["type"].get<std::string>();
        // Counts the overrides of this type so far: with two overrides of one type, the first gets
        // 0 and the second 1.
        int wanted = seen[type]++;
        Json* match = nullptr;
        // The count drops only on entries of the same type, so a wanted of 1 passes over the first
        // such component and stops at the second.
        for (Json& bc : base)
            if (bc.is_object() && bc.value("type", "") == type && wanted-- == 0) {
                match = &bc;
                break;
            }
        if (!match) {
            base.push_back(oc);
            continue;
        }
        // Values are replaced whole: a list or object in an override takes the place of the
        // template's and is not merged with it.
        for (auto it = oc.begin(); it != oc.end(); ++it) (*match)[it.key()] = it.value();
    }
}

// The name by which an override finds its child: the authored name, or else the last part of the
// template's path, so "NewCars/car_01" gives "car_01". An empty result matches nothing, and
// MergeNode then adds the child.
std::string NodeName(const Json& node) {
    if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
    if (node.contains("template") && node["template"].is_string()) {
        std::string t = node["template"].get<std::string>();
        size_t slash = t.rfind('/');
        return slash == std::string::npos ? t : t.substr(slash + 1);
    }
    return "";
}

// Applies the overrides key by key to its own copy of the base. A "components" or "children" value
// that is not a list replaces the base's value as it stands, so that ReadNode reports it with its
// path.
Json MergeNode(Json base, const Json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "components" && it.value().is_array()) {
            MergeComponents(base["components"], it.value());
        } else if (key == "children" && it.value().is_array()) {
            Json& kids = base["children"];
            if (!kids.is_array()) kids = Json::array();
            for (const Json& oc : it.value()) {
                std::string name = oc.is_object() ? NodeName(oc) : "";
                Json* match = nullptr;
                if (!name.empty())
                    for (Json& bc : kids)
                        if (bc.is_object() && NodeName(bc) == name) {
                            // The first child of that name wins, so two overrides with the same
                            // name both land on it, the later one on top. A matched child that is
                            // itself an instance keeps its "template" key and is expanded when
                            // BuildNode reaches it.
                            match = &bc;
                            break;
                        }
                if (match && oc.is_object())
                    *match = MergeNode(*match, oc);
                else
                    kids.push_back(oc);
            }
        } else {
            base[key] = it.value();
        }
    }
    return base;
}

// The template an instance node names, loaded (and checked) on first use.
TemplateRef InstanceTemplate(const Json& node, const std::string& file, const std::string& fieldPath) {
    // The node must have a "template" key: operator[] on a const Json does not add a missing one.
    const Json& t = node["template"];
    const FieldReader r(file, fieldPath.empty() ? "template" : fieldPath + ".template");
    // A template field of a component may be left empty (null); an instance must name one.
    if (t.is_null()) r.Fail("expected the name of a template");
    TemplateRef templ;
    ReadField(t, templ, r);
    return templ;
}

// An instance node's own fields without its content: the template root's keys and the node's
// overrides, neither's components nor children. What a deferred instance is until it is built.
Json ExpandTemplateRoot(const Json& node, const std::string& file, const std::string& fieldPath) {
    TemplateRef templ = InstanceTemplate(node, file, fieldPath);
    Json root = Json::object();
    for (auto it = templ->data().begin(); it != templ->data().end(); ++it)
        if (it.key() != "components" && it.key() != "children") root[it.key()] = it.value();
    // Set before the node's own keys are copied, so a name in the node still wins over the
    // template's.
    if (!root.contains("name")) root["name"] = templ->name();
    for (auto it = node.begin(); it != node.end(); ++it)
        if (it.key() != "template" && it.key() != "components" && it.key() != "children") root[it.key()] = it.value();
    return root;
}

// The content of an inactive instance of a scene, built at its first activation.
class DeferredInstance : public PendingContent {
public:
    // Keeps its own copies of the node and paths, since the activation may come long after the
    // scene's JSON is gone.
    DeferredInstance(Json node, std::string file, std::string fieldPath)
        : node_(std::move(node)), file_(std::move(file)), fieldPath_(std::move(fieldPath)) {}
    // Uses a new builder with the original file and field path, so errors name the place in the
    // scene. If reading or resolving throws, CommitContent is not reached and the builder's
    // destructor takes the half-built content off the object again.
    void Build(GameObject& object) override {
        SceneBuilder builder(object.world(), file_);
        builder.BuildContentOf(object, node_, fieldPath_);
        builder.Resolve();
        builder.CommitContent();
    }
    const Json& node() const { return node_; }
    const std::string& fieldPath() const { return fieldPath_; }

private:
    Json node_;
    std::string file_, fieldPath_;
};

}  // namespace

Json ExpandTemplateNode(const Json& node, const std::string& file, const std::string& fieldPath) {
    TemplateRef templ = InstanceTemplate(node, file, fieldPath);
    Json over = node;
    // ReadNode knows no "template" key and would refuse the merged node if it were left in.
    over.erase("template");
    Json base = templ->data();
    if (!base.contains("name")) base["name"] = templ->name();
    return MergeNode(std::move(base), over);
}

SceneBuilder::SceneBuilder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

SceneBuilder::~SceneBuilder() {
    // Uncommitted objects go with the arena, never woken; content built for an object of the
    // world is taken off it again.
    if (!contentOwner_ || committed_) return;
    // New children and components are appended, so cutting both lists back to their old lengths
    // removes just what this builder added. It happens before the arena is destroyed, so the owner
    // is not left with pointers to freed objects.
    contentOwner_->children_.resize(childrenBefore_);
    contentOwner_->components_.resize(componentsBefore_);
}

GameObject* SceneBuilder::Build(const Json& node, const std::string& fieldPath, const std::string& instanceName,
                                bool isTemplateRoot) {
    // The null root marks references written in the scene itself; ResolvePath looks those up among
    // the top-level objects.
    Context scene{nullptr, std::make_shared<std::vector<FieldReader::Deferred>>()};
    contexts_.push_back(scene);
    FieldReader r(file_, fieldPath, scene.refs);
    // For a template root, BuildNode opens a second context rooted at the new object, so its
    // relative paths start there rather than at the scene.
    GameObject* root = BuildNode(node, r, nullptr, scene, instanceName, isTemplateRoot);
    roots_.push_back(root);
    return root;
}

GameObject* SceneBuilder::BuildNode(const Json& raw, const FieldReader& r, GameObject* parent, const Context& ctx,
                                    const std::string& defaultName, bool forceInstance) {
    if (!raw.is_object()) r.Fail("expected an object");
    const bool isInstance = raw.contains("template");
    Json expanded;
    bool deferred = false;
    // Only instances written in the scene itself are put off: inside another instance ctx.root is
    // set, and the node is built with the rest.
    if (isInstance && deferring_ && !ctx.root) {
        expanded = ExpandTemplateRoot(raw, r.file(), r.path());
        // Read after the merge, so an override of "active" in the scene counts over the template's
        // value. A value that is not a boolean does not defer; ReadNode reports it.
        deferred = expanded.contains("active") && expanded["active"].is_boolean() && !expanded["active"].get<bool>();
    }
    // An instance that overrides nothing is built from the cached template's own data: copying a
    // large template (the menu's canvas and its panels) and freeing the copy cost more than
    // building from it.
    TemplateRef plain;
    // A size of 1 means that "template" is the only key. The shared pointer also keeps the
    // template's data alive while node refers to it.
    if (isInstance && !deferred && raw.size() == 1) plain = InstanceTemplate(raw, r.file(), r.path());
    if (isInstance && !deferred && !plain) expanded = ExpandTemplateNode(raw, r.file(), r.path());
    const Json& node = plain ? plain->data() : isInstance ? expanded : raw;

    // Later sources win: "GameObject", then the caller's default, then the plain template's name,
    // then an authored name.
    std::string name = defaultName.empty() ? "GameObject" : defaultName;
    if (plain) name = plain->name();
    if (node.contains("name")) {
        if (!node["name"].is_string()) r.Child("name").Fail("expected a string");
        name = node["name"].get<std::string>();
    }
    auto owned = world_.NewDetachedObject(name);
    GameObject* o = owned.get();
    // The arena takes ownership at once, so a throw further down frees the object together with
    // its half-built tree.
    arena_.push_back(std::move(owned));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    if (deferred) {
        // Reads the object's own fields and skips its content. The raw node is kept rather than
        // the expanded one, so that Build can merge the template's components and children with
        // the scene's overrides.
        ReadNode(node, r, o, ctx, true, false);
        o->pendingContent_ = std::make_unique<DeferredInstance>(raw, r.file(), r.path());
        return o;
    }

    // An instance starts a new frame of reference for relative paths.
    Context here = ctx;
    FieldReader reader = r;
    if (isInstance || forceInstance) {
        // The list of references is shared by the context and the reader, so what the fields below
        // defer ends up where Resolve looks for this instance.
        here = {o, std::make_shared<std::vector<FieldReader::Deferred>>()};
        contexts_.push_back(here);
        reader = FieldReader(r.file(), r.path(), here.refs);
    }
    ReadNode(node, reader, o, here, true, true);
    return o;
}

void SceneBuilder::BuildContentOf(GameObject& object, const Json& node, const std::string& fieldPath) {
    // Only an object already in the world needs its old sizes for the destructor. One of this
    // builder's own objects is in the arena and goes with it on failure.
    if (object.inWorld_) {
        contentOwner_ = &object;
        childrenBefore_ = object.children_.size();
        componentsBefore_ = object.components_.size();
    }
    const Json expanded = ExpandTemplateNode(node, file_, fieldPath);
    Context here{&object, std::make_shared<std::vector<FieldReader::Deferred>>()};
    contexts_.push_back(here);
    // The object's own fields are left out: they were set when the bare object was built and may
    // have changed since.
    ReadNode(expanded, FieldReader(file_, fieldPath, here.refs), &object, here, false, true);
}

void SceneBuilder::ReadNode(const Json& node, const FieldReader& reader, GameObject* o, const Context& here,
                            bool ownFields, bool content) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        FieldReader fr = reader.Child(key);
        if (key == "components" || key == "children") {
            if (!content) continue;
            if (key == "components") {
                ReadComponents(v, fr, o);
            } else {
                if (!v.is_array()) fr.Fail("expected a list");
                // Children get this node's context, so references in plain nested nodes start from
                // the enclosing instance's root; a child that is an instance opens its own.
                for (size_t i = 0; i < v.size(); ++i) BuildNode(v[i], fr.Index(i), o, here, "", false);
            }
            continue;
        }
        if (!ownFields) continue;
        // BuildNode has already read the name, which it needed to create the object; the empty
        // branch keeps the key from being refused as unknown.
        if (key == "name") {
        } else if (key == "tag") {
            std::string tag;
            ReadField(v, tag, fr);
            o->tag_ = tag;
        } else if (key == "layer") {
            if (v.is_string()) {
                int layer = LayerFromName(v.get<std::string>());
                // A negative result means that no layer has this name.
                if (layer < 0) fr.Fail("unknown layer '" + v.get<std::string>() + "'");
                o->layer_ = layer;
            } else {
                ReadField(v, o->layer_, fr);
            }
        } else if (key == "active") {
            ReadField(v, o->activeSelf_, fr);
        } else if (key == "position") {
            ReadField(v, o->localPosition_, fr, kCoordinateLimits);
        } else if (key == "rotation") {
            // A single number turns about z, so 90 gives (0, 0, 90).
            if (v.is_number())
                ReadField(v, o->localEuler_.z, fr), o->localEuler_.x = o->localEuler_.y = 0;
            else
                ReadField(v, o->localEuler_, fr);
        } else if (key == "scale") {
            // A scale multiplies every size and place below it.
            if (v.is_number()) {
                float s = 1;
                ReadField(v, s, fr, kCoordinateLimits);
                // One number scales x and y alike and leaves z at 1, so 2 gives (2, 2, 1).
                o->localScale_ = {s, s, 1};
            } else {
                ReadField(v, o->localScale_, fr, kCoordinateLimits);
                // The Vec3 reader fills a missing z with 0, which would flatten everything below
                // this object along z.
                if (v.is_array() && v.size() == 2) o->localScale_.z = 1;
            }
        } else if (key == "comment" || key == "//") {
            // authoring notes
        } else {
            // A misspelt key is reported here instead of being silently ignored.
            fr.Fail("unknown key '" + key + "'");
        }
    }
}

void SceneBuilder::ReadComponents(const Json& list, const FieldReader& r, GameObject* o) {
    if (!list.is_array()) r.Fail("expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        FieldReader cr = r.Index(i);
        if (!entry.is_object()) cr.Fail("expected an object");
        if (!entry.contains("type") || !entry["type"].is_string()) cr.Child("type").Fail("expected a component type name");
        std::string type = entry["type"].get<std::string>();
        const ComponentRegistry::TypeInfo* info = ComponentRegistry::Instance().Find(type);
        if (!info) cr.Child("type").Fail("unknown component type '" + type + "'");
        std::unique_ptr<Component> c = info->create();
        c->gameObject_ = o;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "comment") continue;
            // Handled apart from the registry's fields, because "enabled" belongs to the Component
            // base and not to one type.
            if (key == "enabled") {
                ReadField(it.value(), c->enabled_, cr.Child(key));
                continue;
            }
            const ComponentRegistry::FieldInfo* field = info->FindField(key);
            if (!field) cr.Child(key).Fail("unknown field of " + type);
            // Reads straight into the component, which stays at its heap address when its
            // unique_ptr moves, so a deferred reference may keep a pointer to the field.
            field->read(*c, it.value(), cr.Child(key));
        }
        // Must come before the move below, which empties c. The reader is kept so that a failed
        // check can name this component.
        if (!info->checks.empty()) checks_.push_back({c.get(), &info->checks, cr});
        o->components_.push_back(std::move(c));
    }
}

// Makes sure an object's waiting content exists before a path looks into it or ends at it. Null
// and objects with nothing waiting come back unchanged.
GameObject* SceneBuilder::Built(GameObject* object) {
    if (!object || !object->pendingContent_) return object;
    if (object->inWorld_) {
        world_.BuildPendingContent(object);
        return object;
    }
    // One of this builder's own: built here, with the rest, before anything is resolved.
    std::unique_ptr<PendingContent> content = std::move(object->pendingContent_);
    const auto* instance = dynamic_cast<const DeferredInstance*>(content.get());
    if (instance) BuildContentOf(*object, instance->node(), instance->fieldPath());
    return object;
}

GameObject* SceneBuilder::ChildOf(GameObject* object, std::string_view path) {
    GameObject* at = object;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        // With no slash left, substr takes the whole rest. For "body/sensor" the first round finds
        // "body" and the second "sensor"; a missing part gives null and ends the walk.
        at = Built(at)->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return Built(at);
}

GameObject* SceneBuilder::FindAbsolute(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/a/b" is looked up as the root "a" and the rest "b".
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto search = [&](const std::vector<GameObject*>& list) -> GameObject* {
        // Several roots may share a name: when the rest of the path is not found below one, the
        // next is tried.
        for (GameObject* root : list)
            if (root->name() == first && !root->IsBeingRemoved()) {
                if (rest.empty()) return Built(root);
                if (GameObject* found = ChildOf(root, rest)) return found;
            }
        return nullptr;
    };
    // This builder's own trees come before the world's, so a new scene finds its own objects first
    // even if the world has roots of the same name.
    if (GameObject* o = search(roots_)) return o;
    return search(world_.roots());
}

GameObject* SceneBuilder::ResolvePath(const Context& ctx, const std::string& path) {
    // In the scene's own context the root is null, so "." names nothing there and Resolve reports
    // it.
    if (path.empty() || path == ".") return ctx.root;
    // Without an instance root, "a/b" and "/a/b" mean the same.
    if (path.front() == '/' || !ctx.root) return FindAbsolute(path);
    // Step by step, so that ".." can climb out of the instance ("../marker").
    GameObject* at = ctx.root;
    std::string_view rest = path;
    // Climbing above a top-level object makes at null, which ends the walk and returns null.
    while (at && !rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part == "..")
            at = at->parent();
        else if (part != ".")
            at = Built(at)->FindChild(part);
    }
    return Built(at);
}

void SceneBuilder::Resolve() {
    // By index: building an instance that a reference reaches into adds the references of its
    // content to the lists.
    for (size_t c = 0; c < contexts_.size(); ++c) {
        // A copy, because building waiting content can grow contexts_ and move its elements. The
        // next loop copies its entry for the same reason.
        const Context ctx = contexts_[c];
        for (size_t i = 0; i < ctx.refs->size(); ++i) {
            const FieldReader::Deferred d = (*ctx.refs)[i];
            GameObject* target = ResolvePath(ctx, d.path);
            if (!target && checkingAlone_ && !d.path.empty() && (d.path.front() == '/' || d.path.find("..") != std::string::npos))
                continue;  // resolved where the template is placed
            if (!target) throw DataError(d.file, d.fieldPath, "no object at '" + d.path + "'");
            d.resolve(target, d);
        }
    }
    // Runs after the references are filled in, so a check may follow them.
    for (size_t i = 0; i < checks_.size(); ++i) {
        const PendingCheck pending = checks_[i];
        // Passes on whether the tree is in its final place, so a check can hold back on references
        // that leave a template checked alone.
        const FieldReader r(pending.reader.file(), pending.reader.path(), pending.reader.deferredList(), !checkingAlone_);
        for (const ComponentCheck& check : *pending.checks) check(*pending.component, r);
    }
    // Keeps a later Resolve on this builder from running the same checks again.
    checks_.clear();
}

std::vector<GameObject*> SceneBuilder::Commit(GameObject* parent) {
    committed_ = true;
    // The world takes over ownership from the arena; roots_ holds plain pointers and can still be
    // returned afterwards.
    world_.AdoptTrees(std::move(arena_), roots_, parent);
    arena_.clear();
    return roots_;
}

void SceneBuilder::CommitContent() {
    // Set before the hand-over, so that the destructor does not cut the content off an owner whose
    // objects now belong to the world.
    committed_ = true;
    if (contentOwner_) world_.AdoptContent(contentOwner_, std::move(arena_));
    arena_.clear();
}

}  // namespace ct
