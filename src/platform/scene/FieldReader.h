#pragma once
// Reading authored field values from JSON. Every field type has a ReadField overload; types
// that other parts of the engine define (sprites, sound clips) add their own next to them.
// References to objects are written as paths and resolved after the whole tree is built.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/DataError.h"

namespace ct {

class Template;
using TemplateRef = std::shared_ptr<const Template>;

// Every authored number is finite and no larger than this in size (distances, times, prices,
// canvas units all are far smaller): a number beyond it is a typing slip, and it would break
// the arithmetic of whatever uses it. Fields that need tighter bounds give Limits.
inline constexpr double kLargestAuthoredNumber = 1e6;
// World coordinates (object positions, road points): maps are a few units across, and far
// from the origin a float can no longer tell small steps apart (a ray of 0.05 units would have
// no length).
inline constexpr float kLargestCoordinate = 1e4f;

// Where a value sits ("components[1].timeToBreak") and how to report or defer things.
class FieldReader {
public:
    FieldReader(std::string file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}

    [[noreturn]] void Fail(const std::string& problem) const { throw DataError(file_, path_, problem); }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    FieldReader Child(const std::string& key) const {
        return {file_, path_.empty() ? key : path_ + "." + key, deferred_, placed_};
    }
    FieldReader Index(size_t i) const { return {file_, path_ + "[" + std::to_string(i) + "]", deferred_, placed_}; }
    // False while a template is checked on its own: references that leave it ("/a/b", "..")
    // are only resolved where it is placed, so checks of them wait until then.
    bool placed() const { return placed_; }

    // A reference is resolved once the tree exists: `resolve(target)` gets the object named by
    // the path (relative to the tree's root, or to the scene's roots when it starts with "/").
    struct Deferred {
        std::string path;
        std::string file;
        std::string fieldPath;
        std::function<void(GameObject*, const Deferred&)> resolve;
    };
    void Defer(std::string objectPath, std::function<void(GameObject*, const Deferred&)> resolve) const {
        deferred_->push_back({std::move(objectPath), file_, path_, std::move(resolve)});
    }
    std::shared_ptr<std::vector<Deferred>> deferredList() const { return deferred_; }
    FieldReader(std::string file, std::string path, std::shared_ptr<std::vector<Deferred>> deferred, bool placed = true)
        : file_(std::move(file)), path_(std::move(path)), deferred_(std::move(deferred)), placed_(placed) {}

private:
    std::string file_;
    std::string path_;
    std::shared_ptr<std::vector<Deferred>> deferred_ = std::make_shared<std::vector<Deferred>>();
    bool placed_ = true;
};

// What a component relies on beyond its single fields (lists as long as a count, children it
// uses, objects its references must carry): run once the whole tree is built and its
// references resolved, when a scene or template is loaded. Fails with a DataError through the
// reader, which names the component ("objects[1].components[0]").
using ComponentCheck = std::function<void(const class Component&, const FieldReader&)>;

// The range a field's numbers must lie in, ends included.
struct Limits {
    double min;
    double max;
};
// Limits for world coordinates.
inline constexpr Limits kCoordinateLimits{-kLargestCoordinate, kLargestCoordinate};

void ReadField(const Json& j, int& out, const FieldReader& r);
void ReadField(const Json& j, int64_t& out, const FieldReader& r);
void ReadField(const Json& j, float& out, const FieldReader& r);
void ReadField(const Json& j, double& out, const FieldReader& r);
void ReadField(const Json& j, bool& out, const FieldReader& r);
void ReadField(const Json& j, std::string& out, const FieldReader& r);
void ReadField(const Json& j, Vec2& out, const FieldReader& r);
void ReadField(const Json& j, Vec3& out, const FieldReader& r);
void ReadField(const Json& j, Color& out, const FieldReader& r);
void ReadField(const Json& j, Ref<GameObject>& out, const FieldReader& r);
void ReadField(const Json& j, TemplateRef& out, const FieldReader& r);

// A reference to a component: the object named by the path must carry a T.
template <class T>
    requires std::is_base_of_v<class Component, T>
void ReadField(const Json& j, Ref<T>& out, const FieldReader& r) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) r.Fail("expected a path to an object");
    Ref<T>* target = &out;
    r.Defer(j.get<std::string>(), [target](GameObject* o, const FieldReader::Deferred& d) {
        T* c = o->GetComponent<T>();
        if (!c) throw DataError(d.file, d.fieldPath, "'" + d.path + "' has no such component");
        *target = Ref<T>(c);
    });
}

template <class T>
void ReadField(const Json& j, std::vector<T>& out, const FieldReader& r) {
    if (!j.is_array()) r.Fail("expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) ReadField(j[i], out[i], r.Index(i));
}

template <class T, size_t N>
void ReadField(const Json& j, std::array<T, N>& out, const FieldReader& r) {
    if (!j.is_array() || j.size() != N) r.Fail("expected a list of " + std::to_string(N));
    for (size_t i = 0; i < N; ++i) ReadField(j[i], out[i], r.Index(i));
}

// Checks every number of a value that has been read against limits; fails naming the field
// (the element of a list).
void CheckLimits(double value, Limits limits, const FieldReader& r);
inline void CheckLimits(Vec2 v, Limits limits, const FieldReader& r) {
    CheckLimits(v.x, limits, r);
    CheckLimits(v.y, limits, r);
}
inline void CheckLimits(Vec3 v, Limits limits, const FieldReader& r) {
    CheckLimits(v.x, limits, r);
    CheckLimits(v.y, limits, r);
    CheckLimits(v.z, limits, r);
}
template <class T>
void CheckLimits(const std::vector<T>& list, Limits limits, const FieldReader& r) {
    for (size_t i = 0; i < list.size(); ++i) CheckLimits(list[i], limits, r.Index(i));
}

// Reads a field and checks it against limits.
template <class T>
void ReadField(const Json& j, T& out, const FieldReader& r, Limits limits) {
    ReadField(j, out, r);
    CheckLimits(out, limits, r);
}

}  // namespace ct
