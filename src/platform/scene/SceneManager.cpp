#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/Template.h"

namespace ct {

Json ReadSceneFile(const std::string& name) {
    std::string relative = "scenes/" + name + ".json";
    std::string file = Assets::DisplayName(relative);
    if (!Assets::IsInside(relative)) throw DataError(file, "", "a scene name must stay inside the assets folder");
    std::optional<std::string> text = Assets::ReadText(relative);
    if (!text) throw DataError(file, "", "no such scene");
    Json data = ParseJsonText(*text, file);
    if (!data.is_object()) throw DataError(file, "", "expected an object");
    return data;
}

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager& SceneManager::Of(World& world) {
    const bool made = world.Service<SceneManager>() == nullptr;
    SceneManager& scenes = world.OwnedService<SceneManager>();
    if (made) world.AddSystem(&scenes);
    return scenes;
}

SceneManager::~SceneManager() {
    for (auto& load : loads_)
        if (load->parsed.valid()) load->parsed.wait();
}

void SceneManager::AddSceneActivatedListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
}

void SceneManager::LoadScene(const std::string& name) {
    auto load = LoadSceneAsync(name);
    load->allowSceneActivation = true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    load->allowSceneActivation = false;
    load->startedFrame = world_.frameCount();
#ifdef __EMSCRIPTEN__
    // No threads in the browser: the scene is read and parsed here, in the frame that asks for
    // it, which leaves the frame that builds it with only the building to do.
    std::promise<Json> read;
    try {
        read.set_value(ReadSceneFile(name));
    } catch (...) {
        read.set_exception(std::current_exception());
    }
    load->parsed = read.get_future().share();
#else
    load->parsed = std::async(std::launch::async, [name] { return ReadSceneFile(name); }).share();
#endif
    loads_.push_back(load);
    return load;
}

namespace {
// Every "template" an object tree names, in the order they appear, each once.
void CollectTemplateNames(const Json& node, std::vector<std::string>& names) {
    if (node.is_array()) {
        for (const Json& item : node) CollectTemplateNames(item, names);
        return;
    }
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "template" && it.value().is_string()) {
            const std::string& name = it.value().get_ref<const std::string&>();
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        } else {
            CollectTemplateNames(it.value(), names);
        }
    }
}

// The template names scene NAME's data names; none when it cannot be read (its own load
// reports that).
std::vector<std::string> TemplateNamesOf(const std::string& scene) {
    std::vector<std::string> names;
    try {
        CollectTemplateNames(ReadSceneFile(scene), names);
    } catch (const DataError&) {
        names.clear();
    }
    return names;
}

// Loads a template into the cache; a broken one is not cached, and the activation that builds
// it loads it again and reports the fault.
void LoadQuietly(const std::string& name) {
    try {
        Template::Load(name);
    } catch (const DataError&) {
    }
}

}  // namespace

void SceneManager::LoadTemplatesAhead(const std::string& name) {
    const std::vector<std::string> names = TemplateNamesOf(name);
    templatesAhead_.insert(templatesAhead_.end(), names.begin(), names.end());
}

void SceneManager::LoadTemplatesNow(const std::string& name) {
    for (const std::string& t : TemplateNamesOf(name)) LoadQuietly(t);
}

void SceneManager::LoadNextTemplateAhead() {
    while (nextTemplateAhead_ < templatesAhead_.size() && Template::IsLoaded(templatesAhead_[nextTemplateAhead_]))
        ++nextTemplateAhead_;
    if (nextTemplateAhead_ < templatesAhead_.size()) LoadQuietly(templatesAhead_[nextTemplateAhead_++]);
}

void SceneManager::ProcessPendingActivation() {
    // Loads advance in a fixed number of frames whatever the worker's speed, so that headless
    // runs repeat exactly: the frame after a load starts, it waits for the worker and holds at 0.9.
    for (size_t i = 0; i < loads_.size(); ++i) {
        std::shared_ptr<SceneLoad> load = loads_[i];
        if (world_.frameCount() <= load->startedFrame) continue;
        if (load->progress_ < 0.9f) load->progress_ = 0.9f;
        if (!load->allowSceneActivation) continue;
        Json data = load->parsed.get();  // rethrows a DataError from the worker
        loads_.erase(loads_.begin() + static_cast<long>(i));
        Activate(load->name_, data, Assets::DisplayName("scenes/" + load->name_ + ".json"));
        load->progress_ = 1.0f;
        load->done_ = true;
        return;  // one scene change per frame
    }
    LoadNextTemplateAhead();
}

void SceneManager::LoadSceneNow(const std::string& name) {
    Activate(name, ReadSceneFile(name), Assets::DisplayName("scenes/" + name + ".json"));
}

void SceneManager::LoadSceneFromJson(const std::string& name, const Json& data, const std::string& file) {
    Activate(name, data, file.empty() ? name : file);
}

void SceneManager::Activate(const std::string& name, const Json& data, const std::string& file) {
    // Build first: a broken scene leaves the running one untouched.
    SceneBuilder builder(world_, file);
    // The maps of a level scene are inactive instances: only the one switched on is built.
    builder.SetDeferringInactiveInstances(true);
    if (data.contains("objects")) {
        const Json& objects = data["objects"];
        if (!objects.is_array()) throw DataError(file, "objects", "expected a list");
        for (size_t i = 0; i < objects.size(); ++i)
            builder.Build(objects[i], "objects[" + std::to_string(i) + "]");
    }
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment") throw DataError(file, it.key(), "unknown key");
    builder.Resolve();
    const int oldScene = world_.activeSceneId();
    world_.UnloadScene(oldScene);
    world_.SetActiveSceneId(nextSceneId_++);
    activeName_ = name;
    builder.Commit(nullptr);
    LogLine("Scene \"", name, "\" loaded");
    for (auto& listener : listeners_) listener(name);
}

}  // namespace ct
