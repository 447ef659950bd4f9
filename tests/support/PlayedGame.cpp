/*
 * Runs the game inside the test program, lets a test act as the player and reads back what came of
 * it. The constructor first prepares the process-wide state (data folder, preferences, save,
 * random seed, ads, pointer, screen size), then builds the engine, starts the scene and runs it
 * until it settles. Press and Key send input and settle again, so a test can look at the result
 * straight after. Fingerprint turns the state into text that can be compared before and after an
 * action. Because so much lives in singletons, one game must be gone before the next is made.
 */
#include "support/PlayedGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "app/Program.h"
#include "game/GameManager.h"
#include "game/SaveFile.h"
#include "menu/NtpResponder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Preferences.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UiSystem.h"

namespace ct::test {

namespace {

// Long enough for a pop-up to grow or shrink (a sixth of a second), a card to slide, a scene
// to load and a level's panels to come up (half a second after it starts).
constexpr int kSettleFrames = 60;
// Wheel steps a player may take to bring a list entry into view.
constexpr int kMostWheelSteps = 80;

// Needs the unsigned type: the value is above the signed 32-bit limit of 2,147,483,647.
constexpr uint32_t kNetworkTime = 3'900'000'000;  // what the loopback time server answers

// Every preferences key the game uses.
constexpr const char* kPreferenceKeys[] = {"sound", "music", "vibrations", "lang", "rate_game", "show_final_message",
                                           "level2_newcars_notice", "video_ads_timer", "revive_ads",
                                           "reward_ads_timer", "current_day", "daily_rewards_check"};

// When the world's own lookup finds nothing, the path is split at its first slash:
// "Canvas/levels_panel" looks for a root "Canvas" and then its child "levels_panel". Several roots
// may share a name, so a root without that child does not end the search.
GameObject* FindUnder(World& world, const std::string& path) {
    if (GameObject* o = world.Find(path)) return o;
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (GameObject* r : world.roots()) {
        // A root on its way out may carry the same name as its successor and must not be taken for
        // it.
        if (r->IsBeingRemoved() || r->name() != root) continue;
        if (slash == std::string::npos) return r;
        if (GameObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// The search begins with the object itself and stops at the nearest list, so in nested lists the
// inner one is found.
ScrollRect* ScrollRectAbove(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollRect>()) return s;
    return nullptr;
}

// Whole units keep tiny shifts of layout out of the fingerprint: 10.0 and 10.4 both give 10.
std::string Rounded(const Rect& r) {
    std::ostringstream out;
    out << std::lround(r.x) << ',' << std::lround(r.y) << ',' << std::lround(r.w) << ',' << std::lround(r.h);
    return out.str();
}

// Writes one line for each active object, parents before children. An inactive object ends the
// walk for its whole branch, so opening or closing a panel adds or removes all of its lines. Fill
// amounts are written in hundredths: 0.5 becomes 50.
void Describe(GameObject& o, std::ostringstream& out) {
    if (!o.activeInHierarchy()) return;
    out << o.Path();
    if (RectTransform::Of(o)) out << " @" << Rounded(RectTransform::FrameOf(o).CanvasRect());
    if (auto* t = o.GetComponent<Text>()) out << " '" << t->text << "'";
    if (auto* i = o.GetComponent<Image>()) out << " i" << i->sprite.Name() << '/' << std::lround(i->fillAmount * 100);
    if (auto* t = o.GetComponent<Toggle>()) out << (t->isOn ? " on" : " off");
    if (auto* s = o.GetComponent<Selectable>(); s && !s->interactable) out << " locked";
    out << '\n';
    for (GameObject* child : o.children()) Describe(*child, out);
}

// Through the game's own reader, which waits for the writes still on the storage lane.
std::string FileText(const std::string& path) { return AtomicFile::ReadWhole(path).bytes; }

// The game asks for network time as it starts (the revive ads, the daily rewards): a server on
// the loopback interface answers at once, for the whole test program. It must be up before the
// build settings are first read.
void AnswerNetworkTimeOnLoopback() {
    // Made once and never deleted, so the server outlives each game. The answer is set before the
    // port is published in the environment.
    static NtpResponder* server = [] {
        auto* s = new NtpResponder(true, std::chrono::seconds(600));
        s->seconds = kNetworkTime;
        setenv("CROSSTOWN_NTP_HOST", "127.0.0.1", 1);
        setenv("CROSSTOWN_NTP_PORT", std::to_string(s->port()).c_str(), 1);
        return s;
    }();
    (void)server;
}

}  // namespace

// Parsing is told not to throw: broken JSON gives a value that is no object, and a missing file is
// read as an empty one. Both end in the failure below and a count of 0.
int ShippedLevels() {
    const std::optional<std::string> text = Assets::ReadText("prefabs/GameManager.json");
    const nlohmann::json holder = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
    if (holder.is_object())
        for (const auto& c : holder.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "GameManager") return c.value("TotalLevels", 0);
    ADD_FAILURE() << "prefabs/GameManager.json names no TotalLevels";
    return 0;
}

PlayedGame::PlayedGame(const GameStart& start) : dataPath_(data_.str()) {
    AnswerNetworkTimeOnLoopback();
    Log::SetEchoToStderr(false);
    RegisterAllComponents();
    EXPECT_TRUE(DataDirectory::Instance().Open(dataPath_));
    Preferences& prefs = Preferences::Instance();
    prefs.SetDirectory(dataPath_);
    prefs.Load();
    // Preferences and save are written before the engine exists, so the game finds them when it
    // starts.
    if (start.prefs) {
        start.prefs(prefs);
        prefs.Save();
    }
    if (start.save) {
        SaveGameData save;
        // One entry for each shipped level, so the test's callback can fill in any level by index
        // without resizing the list first.
        save.levelData = std::vector<LevelData>(static_cast<size_t>(ShippedLevels()));
        save.player_upgrades = std::vector<std::string>{};
        save.player_cars = std::vector<std::string>{"car_01", "car_03", "car_10"};
        start.save(save);
        EXPECT_TRUE(SaveFile::Write(dataPath_ + "/" + SaveFile::kFileName, save));
    }
    // The same seed for each game makes its random choices repeatable.
    Random::Seed(1);
    AdService& ads = AdService::Instance();
    ads.SetMode(start.ads);
    ads.SetAutoClose(true);
    UrlOpener::SetRecording(true);
    // The result is dropped on purpose: links recorded by an earlier game must not count for this
    // one.
    UrlOpener::TakeRecorded();
    EventLog::StartCapture();
    UiSystem::ResetPointer();
    Canvas::SetGameSize({540, 960});
    Camera::SetScreenSize({540, 960});

    EngineOptions options;
    options.audio = false;
    // One switch sets both options: a windowed game renders, a headless one does not.
    options.headless = !start.windowed;
    options.render = start.windowed;
    engine_ = std::make_unique<Engine>(options);
    // Added before StartScene so that the first scene is not missed. The listener holds this
    // object's address, so the object must stay where it is while the engine lives.
    SceneManager::Of(world()).AddSceneActivatedListener([this](const std::string&) { ++sceneLoads_; });
    Options scene;
    scene.startScene = start.scene;
    scene.startLevel = start.level;
    // StartScene returns a problem or nothing, so an empty result is the success.
    EXPECT_FALSE(StartScene(*engine_, scene));
    if (start.beforeFirstFrame) start.beforeFirstFrame(*this);
    Settle();
}

PlayedGame::~PlayedGame() {
    // Nothing of this game may reach the next one: an ad still on screen, a pressed button.
    AdService::Instance().Skip();
    AdService::Instance().Tick(0);
    // The engine goes first, so nothing it does while coming down can leave pointer or input state
    // behind for the next game.
    engine_.reset();
    UiSystem::ResetPointer();
    Input::Reset();
}

World& PlayedGame::world() { return engine_->world(); }

GameManager& PlayedGame::gm() {
    GameObject* holder = world().Find(GameManager::kObjectName);
    GameManager* gm = holder ? holder->GetComponent<GameManager>() : nullptr;
    if (!gm) ADD_FAILURE() << "no GameManager";
    return *gm;
}

void PlayedGame::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame();
}

void PlayedGame::Settle() { Frames(kSettleFrames); }

GameObject* PlayedGame::Find(const std::string& path) { return FindUnder(world(), path); }

// Returns nothing once the target has been tapped, otherwise the reason it could not be, in which
// case no tap was sent. A refused target that is active and inside a list gets up to 80 wheel
// steps, all in one direction. Each step is followed by a frame and a new check, because scrolling
// may have lifted the refusal.
std::optional<std::string> PlayedGame::Press(const std::string& path) {
    GameObject* target = Find(path);
    if (!target) return "no such object";
    std::optional<std::string> refusal = UiSystem::PressRefusal(world(), *target);
    // A player wheels a list until the entry shows.
    if (refusal && target->activeInHierarchy())
        if (ScrollRect* list = ScrollRectAbove(target)) {
            // The pointer is put over the middle of the list so that the wheel turns that list.
            const Vec2 over = *UiSystem::ScreenCenterOf(list->gameObject());
            Input::MouseMove(over);
            for (int step = 0; step < kMostWheelSteps && refusal; ++step) {
                Input::MouseWheel(-1);
                Frames(1);
                refusal = UiSystem::PressRefusal(world(), *target);
            }
        }
    // Reached with a reason when the wheel steps ran out, or when there was no list to turn. The
    // tap point below is worked out only after this, since scrolling moves the target.
    if (refusal) return refusal;
    // Down in one frame, up in the next: the control clicks on release, as under the mouse.
    Input::InjectTap(*UiSystem::ScreenCenterOf(*target));
    Settle();
    return std::nullopt;
}

void PlayedGame::Key(const std::string& name) {
    Input::Key(name);
    Settle();
}

std::string PlayedGame::scene() { return SceneManager::Of(world()).activeSceneName(); }

int PlayedGame::sceneLoads() const { return sceneLoads_; }

// Keeps the order of the candidates. A path that finds no object is left out just like a hidden
// one, so a misspelt path looks the same as something not showing.
std::vector<std::string> PlayedGame::Showing(const std::vector<std::string>& candidates) {
    std::vector<std::string> out;
    for (const std::string& path : candidates)
        if (GameObject* o = Find(path); o && UiSystem::IsShowing(*o)) out.push_back(path);
    return out;
}

// Equal texts mean that nothing recorded here has changed: the active canvas tree, the manager's
// figures, the save, preferences, sound, links and ads. Calling it does not use anything up, so it
// can be taken as often as needed.
std::string PlayedGame::Fingerprint() {
    std::ostringstream out;
    out << "scene " << scene() << " time scale " << world().time().timeScale() << '\n';
    if (GameObject* canvas = world().Find("Canvas")) Describe(*canvas, out);
    if (GameObject* holder = world().Find(GameManager::kObjectName))
        if (auto* gm = holder->GetComponent<GameManager>()) {
            out << "coins " << gm->player_money << " diamonds " << gm->player_diamonds << " level "
                << gm->CurrentSelectedMap << " market " << gm->goToCarsMarket << " upgrades";
            for (const auto& u : gm->player_upgrades) out << ' ' << u;
            out << " cars";
            for (const auto& c : gm->player_cars) out << ' ' << c;
            out << '\n';
        }
    // The hash stands in for the file's contents. Compare it only within one run of the program,
    // as std::hash promises no equal values between runs.
    out << "save " << std::hash<std::string>{}(FileText(dataPath_ + "/" + SaveFile::kFileName)) << '\n';
    const Preferences& prefs = Preferences::Instance();
    // Keys that are not set are left out, so storing a key for the first time shows even if its
    // value equals the default. The kind of value is not known here, so each key is read in all
    // three ways.
    for (const char* key : kPreferenceKeys)
        if (prefs.HasKey(key))
            out << key << '=' << prefs.GetInt(key) << '|' << prefs.GetFloat(key) << '|' << prefs.GetString(key) << '\n';
    out << "volume " << AudioListener::Volume();
    if (Camera* camera = Camera::MainOf(world()))
        if (auto* music = camera->gameObject().GetComponent<AudioSource>()) out << " music " << music->volume;
    out << '\n';
    // Taking the links empties the recorder, so they are kept in openedLinks_. Otherwise a second
    // fingerprint would lose them and differ although nothing had happened.
    for (std::string& link : UrlOpener::TakeRecorded()) openedLinks_.push_back(std::move(link));
    for (const std::string& link : openedLinks_) out << "opened " << link << '\n';
    out << "ad " << AdService::Instance().IsShowing() << '\n';
    return out.str();
}

// Includes links that earlier fingerprints already gathered, oldest first. The swap leaves the
// store empty, so a later fingerprint shows only links opened after this call.
std::vector<std::string> PlayedGame::TakeOpenedLinks() {
    for (std::string& link : UrlOpener::TakeRecorded()) openedLinks_.push_back(std::move(link));
    std::vector<std::string> out;
    out.swap(openedLinks_);
    return out;
}

// Unlike the fingerprint, the walk also enters inactive objects, so controls on closed panels are
// listed too. Without a canvas the list is empty.
std::vector<std::string> PlayedGame::Controls() {
    std::vector<std::string> out;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.GetComponent<Button>() || o.GetComponent<Toggle>()) out.push_back(o.Path());
        for (GameObject* child : o.children()) walk(*child);
    };
    if (GameObject* canvas = Find("Canvas")) walk(*canvas);
    return out;
}

namespace {
struct TextLayout {
    int lines = 0;
    float height = 0;
};
// The line count is derived from the measured height: 60 high with lines of 20 gives 3. A width of
// 0 stands for text that does not wrap. A missing text fails the test and yields zeros.
TextLayout LayOut(GameObject* o) {
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    if (!t) {
        ADD_FAILURE() << "no text at " << (o ? o->Path() : "?");
        return {};
    }
    // Measured at the reference canvas's own size: one pixel a canvas unit.
    static TextRenderer measure(nullptr);
    const float width = RectTransform::FrameOf(*o).CanvasRect().w;
    const Vec2 size = measure.MeasureText(t->text, t->fontSize, t->bold, t->wrap ? width : 0);
    // At least 1, so the division below never meets a zero.
    const int line = std::max(1, measure.LineHeight(t->fontSize, t->bold));
    return {static_cast<int>(std::lround(size.y / static_cast<float>(line))), size.y};
}
}  // namespace

int PlayedGame::TextLines(const std::string& path) { return LayOut(Find(path)).lines; }
float PlayedGame::TextHeight(const std::string& path) { return LayOut(Find(path)).height; }

// A missing element fails the test but still returns an empty rectangle, so the test runs on.
Rect PlayedGame::CanvasRectOf(const std::string& path) {
    GameObject* o = Find(path);
    if (!o || !RectTransform::Of(*o)) {
        ADD_FAILURE() << "no UI element at " << path;
        return {};
    }
    return RectTransform::FrameOf(*o).CanvasRect();
}

// Adds no failure of its own: the placeholder names the path, so a comparison that fails on it
// shows what was missing.
std::string PlayedGame::TextOf(const std::string& path) {
    GameObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

}  // namespace ct::test
