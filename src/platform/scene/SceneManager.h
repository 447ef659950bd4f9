#pragma once
// Scenes are data (assets/scenes/NAME.json: { "objects": [ ...nodes... ] }). A change of scene
// removes the old scene's objects (except those kept across loads) and wakes the new ones.
// Changes happen in the frame's scene-activation phase, never in the middle of a frame step.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/FieldReader.h"

namespace ct {

// A background load. Its progress stops at 0.9 until activation is allowed.
class SceneLoad {
public:
    const std::string& sceneName() const { return name_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    int64_t startedFrame = 0;
    std::shared_future<Json> parsed;
};

// Takes its turn in the frame's scene-activation phase. A world has one, made on first use.
class SceneManager : public FrameSystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;
    static SceneManager& Of(World& world);

    // Loads at once: the new scene replaces the old one in the next activation phase.
    void LoadScene(const std::string& name);
    // Loads in the background (reading and parsing on a worker thread; in the browser, which
    // has no threads, at once).
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Replaces the scene right now (start-up, tests). Throws DataError for broken data.
    void LoadSceneNow(const std::string& name);
    // Loads the templates that scene NAME names (its maps, cars, panels) into the template
    // cache ahead of its activation, one a frame in the frames that change no scene, so that
    // the frame that changes to it only builds its objects. Each call adds a scene's templates
    // to those still to come; one already loaded costs no frame. A window does this for the
    // level scene and the menu, whichever it starts in. Broken data is left for the activation
    // to report.
    void LoadTemplatesAhead(const std::string& name);
    // Loads them all now (start-up, before the first frame). Broken data is left for the
    // activation to report, as above.
    void LoadTemplatesNow(const std::string& name);
    // Replaces the scene with one given as JSON (tests and tools).
    void LoadSceneFromJson(const std::string& name, const Json& data, const std::string& file = "");

    const std::string& activeSceneName() const { return activeName_; }
    // Called by the frame: advances loads and activates a finished one.
    void ProcessPendingActivation();
    void ActivateScenes(World&) override { ProcessPendingActivation(); }
    // Every scene change calls these after the new scene woke.
    void AddSceneActivatedListener(std::function<void(const std::string&)> listener);

private:
    void Activate(const std::string& name, const Json& data, const std::string& file);
    void LoadNextTemplateAhead();
    World& world_;
    std::string activeName_;
    int nextSceneId_ = 1;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<std::function<void(const std::string&)>> listeners_;
    std::vector<std::string> templatesAhead_;
    size_t nextTemplateAhead_ = 0;
};

// Reads and parses assets/scenes/NAME.json (any thread). Throws DataError.
Json ReadSceneFile(const std::string& name);

}  // namespace ct
