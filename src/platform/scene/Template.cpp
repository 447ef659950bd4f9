/*
 * Turns JSON text into shared templates and templates into objects in the world. Load looks in one
 * process-wide cache, then reads, parses and trial-builds the file, so a template it returns has
 * already been built once without error. Instantiate repeats that build for real: Build, then
 * Resolve, then Commit, which attaches the tree and wakes it. Failures travel as DataError
 * carrying the file's display name.
 */
#include "platform/scene/Template.h"

#include <map>

#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"

namespace ct {
namespace {
std::map<std::string, TemplateRef>& Cache() {
    static std::map<std::string, TemplateRef> cache;
    return cache;
}

// "NewCars/car_01" gives "car_01"; a path without a slash is returned whole.
std::string StemOf(const std::string& assetPath) {
    size_t slash = assetPath.rfind('/');
    return slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
}

// Builds the template once, detached, so that every error shows at load time.
void Check(const Template& t) {
    // Declared before the builder so that a temporary world outlives it. Commit is never called,
    // so the trial objects do not join the scene.
    std::unique_ptr<World> scratch;
    if (!World::HasCurrent()) scratch = std::make_unique<World>();
    SceneBuilder builder(World::Current(), t.file());
    builder.SetCheckingTemplateAlone(true);
    builder.Build(t.data(), "", t.name(), true);
    builder.Resolve();
}
}  // namespace

Json ParseJsonText(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < text.size() && i + 1 < e.byte; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drops the library's own prefix, which would repeat the position; without the marker only
        // the position is reported.
        size_t cut = what.find("syntax error");
        throw DataError(file, "", "invalid JSON at line " + std::to_string(line) + ", column " +
                                      std::to_string(column) + (cut == std::string::npos ? "" : ": " + what.substr(cut)));
    } catch (const Json::exception& e) {
        // A number too large for a double (1e400) is refused as an out-of-range error.
        std::string what = e.what();
        const size_t cut = what.find("] ");
        throw DataError(file, "", "invalid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
}

bool Template::IsLoaded(const std::string& assetPath) { return Cache().count(assetPath) != 0; }

TemplateRef Template::Load(const std::string& assetPath) {
    auto& cache = Cache();
    if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
    const std::string file = Assets::DisplayName(assetPath + ".json");
    const std::optional<std::string> relative = Assets::TemplateFile(assetPath);
    if (!relative) throw DataError(file, "", "a template name must stay inside the assets folder");
    std::optional<std::string> text = Assets::ReadText(*relative);
    if (!text) throw DataError(file, "", "no such template");
    auto t = std::make_shared<Template>(StemOf(assetPath), assetPath, file, ParseJsonText(*text, file));
    if (!t->data_.is_object()) throw DataError(file, "", "expected an object");
    // Cached before the check so that templates naming each other do not loop.
    cache[assetPath] = t;
    try {
        Check(*t);
    } catch (...) {
        // Removes the early entry, so IsLoaded stays false for a broken template and a later Load
        // reads the file again.
        cache.erase(assetPath);
        throw;
    }
    return t;
}

std::vector<TemplateRef> Template::LoadAll(const std::string& folder) {
    std::vector<TemplateRef> out;
    // Five is the length of ".json": "NewCars/car_01.json" becomes "NewCars/car_01". The first
    // broken file throws and ends the whole call.
    for (const std::string& rel : Assets::List(folder, ".json")) out.push_back(Load(rel.substr(0, rel.size() - 5)));
    return out;
}

// The name doubles as asset path, and the result stays out of the cache.
TemplateRef Template::FromJson(const std::string& name, Json data, const std::string& file) {
    auto t = std::make_shared<Template>(name, name, file.empty() ? name : file, std::move(data));
    Check(*t);
    return t;
}

void Template::ClearCache() { Cache().clear(); }

// A null template gives null. An error in Build or Resolve leaves before Commit.
GameObject* Instantiate(const TemplateRef& templ, GameObject* parent) {
    if (!templ) return nullptr;
    SceneBuilder builder(World::Current(), templ->file());
    GameObject* root = builder.Build(templ->data(), "", templ->name(), true);
    builder.Resolve();
    builder.Commit(parent);
    return root;
}

GameObject* Instantiate(const TemplateRef& templ, Vec3 position, float rotationZ, GameObject* parent) {
    if (!templ) return nullptr;
    SceneBuilder builder(World::Current(), templ->file());
    GameObject* root = builder.Build(templ->data(), "", templ->name(), true);
    builder.Resolve();
    // Placed before it wakes, so Awake already sees where it stands.
    if (parent) {
        // The position is given in world space, but the root stores it relative to its parent.
        // Depth and rotation are plain differences: a rotation of 90 under a parent at 30 is
        // stored as 60.
        Vec2 p = parent->WorldMatrix().Inverse().Apply(position.xy());
        root->SetLocalPosition({p.x, p.y, position.z - parent->position().z});
        root->SetLocalRotationZ(rotationZ - parent->rotationZ());
    } else {
        root->SetLocalPosition(position);
        root->SetLocalRotationZ(rotationZ);
    }
    builder.Commit(parent);
    return root;
}

}  // namespace ct
