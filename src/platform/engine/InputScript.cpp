#include "platform/engine/InputScript.h"

#include <algorithm>
#include "platform/core/StdCompat.h"  // std::from_chars for floating point
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {

// The UI is authored on a 720 x 1280 canvas; scripts give screen points in its pixels.
constexpr float kReferenceWidth = 720.0f;

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(space);
    return s.substr(b, e - b + 1);
}

// Splits off the next whitespace-separated word.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

bool ToNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    if (word.front() == '+') word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Finds a scene object for "click": active objects by path first; else a child lookup from the
// roots, which also finds objects under inactive parents so the log can say why it failed.
GameObject* FindForClick(const World& world, const std::string& path) {
    if (GameObject* o = world.Find(path)) return o;
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    for (GameObject* root : world.roots()) {
        if (root->IsBeingRemoved() || root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* o = root->FindChild(p.substr(slash + 1))) return o;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> InputScript::Parse(const std::string& text, const std::string& file,
                                              std::vector<ScriptAction>& out) {
    std::vector<ScriptAction> actions;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto fail = [&](const std::string& problem) {
            return std::optional<std::string>(file + ":" + std::to_string(lineNo) + ": " + problem);
        };
        std::string_view line = raw;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        ScriptAction a;
        a.line = lineNo;
        std::string_view rest = line;
        std::string_view timeWord = NextWord(rest);
        if (!ToNumber(timeWord, a.time)) return fail("expected a time in seconds, got '" + std::string(timeWord) + "'");
        if (a.time < 0) return fail("time must not be negative");
        std::string_view verb = NextWord(rest);
        if (verb.empty()) return fail("expected an action (tap, tap-screen, click, key) after the time");

        if (verb == "tap" || verb == "tap-screen") {
            a.kind = verb == "tap" ? ScriptAction::Kind::Tap : ScriptAction::Kind::TapScreen;
            double x = 0, y = 0;
            std::string_view xs = NextWord(rest), ys = NextWord(rest);
            if (!ToNumber(xs, x) || !ToNumber(ys, y))
                return fail(std::string(verb) + " needs two numbers X Y");
            if (!Trim(rest).empty()) return fail("unexpected '" + std::string(Trim(rest)) + "' after X Y");
            a.point = {float(x), float(y)};
        } else if (verb == "click") {
            a.kind = ScriptAction::Kind::Click;
            a.text = std::string(Trim(rest));  // a path may contain spaces ("Canvas/Pause Menu/Resume")
            if (a.text.empty()) return fail("click needs an object path");
        } else if (verb == "key") {
            a.kind = ScriptAction::Kind::Key;
            a.text = std::string(Trim(rest));  // key names may contain spaces ("Left Shift")
            if (a.text.empty()) return fail("key needs a key name");
        } else {
            return fail("unknown action '" + std::string(verb) + "' (expected tap, tap-screen, click or key)");
        }
        actions.push_back(std::move(a));
    }
    // Lines need not be in time order; equal times keep the order they were written in.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
    out = std::move(actions);
    return std::nullopt;
}

std::optional<std::string> InputScript::ParseFile(const std::string& path, std::vector<ScriptAction>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot read the script";
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out);
}

InputScript::InputScript(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

void InputScript::PlatformEvents(World& world) {
    // This phase runs before the clock advances: time() is the game time the frame starts at.
    const double now = world.time().time();
    while (next_ < actions_.size() && actions_[next_].time <= now + GameTime::kEpsilon) {
        const ScriptAction& a = actions_[next_++];
        switch (a.kind) {
            case ScriptAction::Kind::Tap: {
                Camera* camera = Camera::MainOf(world);
                if (!camera) {
                    LogLine("Script line ", a.line, ": tap ", a.point.x, " ", a.point.y, ": no camera in the scene");
                    break;
                }
                Input::InjectTap(camera->WorldToScreenPoint(Vec3(a.point)).xy());
                break;
            }
            case ScriptAction::Kind::TapScreen:
                Input::InjectTap(a.point * (Camera::ScreenSize().x / kReferenceWidth));
                break;
            case ScriptAction::Kind::Click: {
                GameObject* target = FindForClick(world, a.text);
                if (!target) {
                    LogLine("Script line ", a.line, ": click ", a.text, ": no such object");
                } else if (!target->activeInHierarchy()) {
                    LogLine("Script line ", a.line, ": click ", a.text, ": the object is inactive");
                } else if (auto centre = UiSystem::ScreenCenterOf(*target)) {
                    Input::InjectTap(*centre);
                } else {
                    LogLine("Script line ", a.line, ": click ", a.text, ": the object has no place on screen");
                }
                break;
            }
            case ScriptAction::Kind::Key:
                Input::Key(a.text);
                break;
        }
    }
}

}  // namespace ct
