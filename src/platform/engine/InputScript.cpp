/*
 * Turns script text into timed actions and plays them into Input frame by frame. Parse builds one
 * list sorted by clock and moment, the constructor deals it out to one queue per clock, and
 * PlatformEvents hands what is due at the head of each queue to Fire. The queues depend on that
 * sort, because an action that is not yet due holds back those behind it. Quits and frame times
 * take no part in the firing: they are kept apart and answered through EndsBefore and FrameTimeOf.
 */
#include "platform/engine/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/AdService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace ct {

namespace {

// The result is a view into the caller's text, so that text must outlive it. A blank input gives
// an empty view.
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
    // What is left keeps its leading blanks until the next call trims them: "tap 3 4" gives "tap"
    // and leaves " 3 4". With no words left the result is empty, which callers treat as a missing
    // argument.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

// Numbers in a script are places, wheel steps and seconds: none beyond a million is meant, and
// a float (what a place is) cannot hold every number a double reads (1e300).
bool ToNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    // std::from_chars takes a minus sign but no plus, so "+5" has its sign removed first.
    if (word.front() == '+') word.remove_prefix(1);
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    // The whole word must be used up, so "12x" is refused. std::from_chars also reads "inf" and
    // "nan", which the finite check turns away.
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out) && std::abs(out) <= 1e6;
}

// The clock's enum value is the queue index, so it must stay below the size of queues_, and the
// enum's order decides which clock fires first within a frame.
size_t QueueOf(const Moment& m) { return static_cast<size_t>(m.clock); }

// Finds a scene object for "click": active objects by path first; else a child lookup from the
// roots, which also finds objects under inactive parents so the log can say why it failed.
GameObject* FindForClick(const World& world, const std::string& path) {
    if (GameObject* o = world.Find(path)) return o;
    std::string_view p = path;
    // "/Canvas/Menu/Resume" loses its leading slash, then splits into the root name "Canvas" and
    // the child path "Menu/Resume".
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    for (GameObject* root : world.roots()) {
        if (root->IsBeingRemoved() || root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so a root without the child does not end the search.
        if (GameObject* o = root->FindChild(p.substr(slash + 1))) return o;
    }
    return nullptr;
}

}  // namespace

// Only the width sets the scale, for both axes: in a window 540 wide the factor is 540 / 720 =
// 0.75, so (360, 640) becomes (270, 480).
Vec2 FromReferencePixels(Vec2 reference) { return reference * (Camera::ScreenSize().x / Canvas::kReferenceWidth); }
Vec2 ToReferencePixels(Vec2 screen) { return screen * (Canvas::kReferenceWidth / Camera::ScreenSize().x); }

// Returns nothing on success. The first bad line ends the parse with its message, and out is then
// left untouched because the work goes into a local script.
std::optional<std::string> InputScript::Parse(const std::string& text, const std::string& file, ParsedScript& out) {
    ParsedScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto fail = [&](const std::string& problem) {
            return std::optional<std::string>(file + ":" + std::to_string(lineNo) + ": " + problem);
        };
        std::string_view line = raw;
        // The cut is made at the first '#' wherever it stands, so an object path or key name
        // cannot contain one.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        ScriptAction a;
        a.line = lineNo;
        std::string_view rest = line;
        std::string_view timeWord = NextWord(rest);
        std::optional<Moment> when = Moment::Parse(timeWord);
        if (!when) {
            // A negative number gets a message of its own; other bad times get the general one.
            double seconds = 0;
            if (ToNumber(timeWord, seconds) && seconds < 0) return fail("time must not be negative");
            return fail("expected a time (seconds, frame:N or real:SECONDS), got '" + std::string(timeWord) + "'");
        }
        a.when = *when;
        std::string_view verb = NextWord(rest);
        if (verb.empty()) return fail("expected an action (tap, tap-screen, click, key, ...) after the time");

        auto point = [&](ScriptAction::Kind kind) -> std::optional<std::string> {
            a.kind = kind;
            double x = 0, y = 0;
            // The two initialisers run left to right, so X is taken from the line before Y.
            std::string_view xs = NextWord(rest), ys = NextWord(rest);
            if (!ToNumber(xs, x) || !ToNumber(ys, y)) return fail(std::string(verb) + " needs two numbers X Y");
            if (!Trim(rest).empty()) return fail("unexpected '" + std::string(Trim(rest)) + "' after X Y");
            a.point = {float(x), float(y)};
            return std::nullopt;
        };
        std::optional<std::string> problem;
        if (verb == "tap") problem = point(ScriptAction::Kind::Tap);
        else if (verb == "tap-screen") problem = point(ScriptAction::Kind::TapScreen);
        else if (verb == "press-screen") problem = point(ScriptAction::Kind::PressScreen);
        else if (verb == "move-screen") problem = point(ScriptAction::Kind::MoveScreen);
        else if (verb == "release-screen") problem = point(ScriptAction::Kind::ReleaseScreen);
        else if (verb == "click" || verb == "key") {
            a.kind = verb == "click" ? ScriptAction::Kind::Click : ScriptAction::Kind::Key;
            // A path or key name may contain spaces ("Canvas/Pause Menu/Resume", "Left Shift").
            a.text = std::string(Trim(rest));
            if (a.text.empty()) return fail(verb == "click" ? "click needs an object path" : "key needs a key name");
        } else if (verb == "wheel") {
            a.kind = ScriptAction::Kind::Wheel;
            double steps = 0;
            // The order of the two tests matters: NextWord takes the number off rest, and only
            // then does a non-empty rest mean surplus words.
            if (!ToNumber(NextWord(rest), steps) || !Trim(rest).empty()) return fail("wheel needs one number of steps");
            a.steps = float(steps);
        } else if (verb == "quit") {
            a.kind = ScriptAction::Kind::Quit;
            if (!Trim(rest).empty()) return fail("quit takes nothing after it");
        } else if (verb == "frame-time") {
            double seconds = 0;
            if (a.when.clock != Moment::Clock::Frame) return fail("frame-time belongs to a frame: frame:N frame-time SECONDS");
            if (!ToNumber(NextWord(rest), seconds) || seconds < 0 || !Trim(rest).empty())
                return fail("frame-time needs a number of seconds, 0 or more");
            // Frame times go into the map and skip the action list. If a frame is given twice, the
            // later line wins.
            script.frameTimes[static_cast<int64_t>(a.when.value)] = seconds;
            continue;
        } else {
            return fail("unknown action '" + std::string(verb) +
                        "' (expected tap, tap-screen, click, key, press-screen, move-screen, release-screen, wheel, "
                        "quit or frame-time)");
        }
        if (problem) return problem;
        script.actions.push_back(std::move(a));
    }
    // Within a clock, in the order of the moments; equal moments keep the written order.
    std::stable_sort(script.actions.begin(), script.actions.end(), [](const ScriptAction& x, const ScriptAction& y) {
        // Values on different clocks are not comparable (frame 750 against 12.5 seconds), so the
        // clock is compared first.
        if (x.when.clock != y.when.clock) return x.when.clock < y.when.clock;
        return x.when.value < y.when.value;
    });
    out = std::move(script);
    return std::nullopt;
}

std::optional<std::string> InputScript::Parse(const std::string& text, const std::string& file,
                                              std::vector<ScriptAction>& out) {
    ParsedScript script;
    // This overload drops any frame times the text holds.
    if (auto error = Parse(text, file, script)) return error;
    out = std::move(script.actions);
    return std::nullopt;
}

std::optional<std::string> InputScript::ParseFile(const std::string& path, ParsedScript& out) {
    // A folder opens as a stream that reads nothing: it would pass for an empty script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return path + ": cannot read the script (not a file)";
    // Binary mode may leave a carriage return at the end of each line, which Trim removes.
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot read the script";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return path + ": cannot read the script";
    return Parse(text, path, out);
}

InputScript::InputScript(ParsedScript script) : frameTimes_(std::move(script.frameTimes)) {
    for (ScriptAction& a : script.actions) {
        // Quits stay out of the queues so that EndsBefore can be asked before the frame is run,
        // while queued actions fire inside it.
        if (a.kind == ScriptAction::Kind::Quit) quits_.push_back(a.when);
        else queues_[QueueOf(a.when)].push_back(std::move(a));
    }
}

// The actions are not sorted here: within each clock they must already be in the order of their
// moments.
InputScript::InputScript(std::vector<ScriptAction> actions) : InputScript(ParsedScript{std::move(actions), {}}) {}

// Looks at the queues alone, so a quit still to come does not count as unfinished.
bool InputScript::finished() const {
    for (size_t q = 0; q < queues_.size(); ++q)
        if (next_[q] < queues_[q].size()) return false;
    return true;
}

std::optional<double> InputScript::FrameTimeOf(int64_t frame) const {
    auto it = frameTimes_.find(frame);
    if (it == frameTimes_.end()) return std::nullopt;
    return it->second;
}

bool InputScript::EndsBefore(const GameTime& time) const {
    // Every quit is checked, so their order and clocks do not matter.
    return std::any_of(quits_.begin(), quits_.end(), [&](const Moment& m) { return m.DueAtFrameStart(time); });
}

void InputScript::PlatformEvents(World& world) {
    // This phase runs before the clocks advance: they read where this frame starts.
    for (size_t q = 0; q < queues_.size(); ++q) {
        // All the actions that have come due fire in this one frame, for instance after a long
        // frame. The index moves on before Fire runs, so an action that is refused or finds no
        // camera is not tried again.
        std::vector<ScriptAction>& queue = queues_[q];
        while (next_[q] < queue.size() && queue[next_[q]].when.DueAtFrameStart(world.time())) Fire(world, queue[next_[q]++]);
    }
}

void InputScript::Fire(World& world, const ScriptAction& a) {
    switch (a.kind) {
        case ScriptAction::Kind::Tap: {
            Camera* camera = Camera::MainOf(world);
            if (!camera) {
                LogLine("Script line ", a.line, ": tap ", a.point.x, " ", a.point.y, ": no camera in the scene");
                break;
            }
            // The world point is projected when the tap fires, so where it lands depends on the
            // camera at that moment.
            Input::InjectTap(camera->WorldToScreenPoint(Vec3(a.point)).xy());
            break;
        }
        case ScriptAction::Kind::TapScreen: Input::InjectTap(FromReferencePixels(a.point)); break;
        case ScriptAction::Kind::PressScreen: Input::MouseButton(0, true, FromReferencePixels(a.point)); break;
        case ScriptAction::Kind::MoveScreen: Input::MouseMove(FromReferencePixels(a.point)); break;
        case ScriptAction::Kind::ReleaseScreen: Input::MouseButton(0, false, FromReferencePixels(a.point)); break;
        case ScriptAction::Kind::Wheel: Input::MouseWheel(a.steps); break;
        case ScriptAction::Kind::Click: {
            // Only what a player could press: a script that presses a button parked off screen
            // or hidden under a pop-up would prove nothing about the game.
            GameObject* target = FindForClick(world, a.text);
            // The missing object is tested first because PressRefusal is given a reference to it.
            // Any refusal is logged with the script's line number and the run goes on.
            std::optional<std::string> refusal;
            if (!target) refusal = "no such object";
            else if (AdService::Instance().IsShowing()) refusal = "an ad covers the screen";
            else refusal = UiSystem::PressRefusal(world, *target);
            if (refusal) {
                LogLine("Script line ", a.line, ": click ", a.text, " refused: ", *refusal);
                break;
            }
            Input::InjectTap(*UiSystem::ScreenCenterOf(*target));
            break;
        }
        case ScriptAction::Kind::Key: Input::Key(a.text); break;
        case ScriptAction::Kind::Quit: break;  // the engine asks EndsBefore
    }
}

}  // namespace ct
