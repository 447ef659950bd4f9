/*
 * Turns the program's arguments into an Options value, or into a single error line. Parse walks
 * the arguments in order, looks each name up in the table from Specs, works out where its value
 * is, and hands that value to the option's reader, which checks and stores it. An empty string
 * from a reader means success; anything else stops the parse and becomes the error. Rules that
 * involve two options wait until every argument has been read.
 */
#include "platform/engine/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#ifndef CROSSTOWN_VERSION
#define CROSSTOWN_VERSION "dev"
#endif

namespace ct {
namespace {

// Echoed values are shown on one line whatever they contain.
std::string Shown(const std::string& value) {
    std::string shown = value;
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from counting as negative
    // where char is signed and turning into '?'.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return "'" + shown + "'";
}

std::string Problem(const std::string& text) { return "crosstown: " + text; }

// Accepts digits only: a sign, a space or a trailing letter makes it return false. A number too
// big for 64 bits returns true with tooLarge set and value left as it was, so the caller can name
// the limit instead of calling it no number. The end check comes first, so a long number followed
// by a letter is still not a number.
bool ParseWhole(const std::string& text, uint64_t& value, bool& tooLarge) {
    tooLarge = false;
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return false;
    if (error == std::errc::result_out_of_range) tooLarge = true;
    return error == std::errc() || tooLarge;
}

// Each option's reader checks its value and stores it, or returns an error line.
using Reader = std::function<std::string(const std::string& value, Options& options)>;

// One row of the option table. When takesValue is false, read is called with an empty string, and
// Parse has already refused any "=value".
struct OptionSpec {
    const char* name;
    bool takesValue;
    Reader read;
};

std::string ReadSeed(const std::string& value, Options& options) {
    uint64_t seed = 0;
    bool tooLarge = false;
    if (!ParseWhole(value, seed, tooLarge))
        return Problem("--seed expects a whole number, got " + Shown(value));
    if (tooLarge)
        return Problem("--seed expects a whole number up to 18446744073709551615, got " + Shown(value));
    options.seed = seed;
    return {};
}

std::string ReadStart(const std::string& value, Options& options) {
    if (value == "splash" || value == "gameload" || value == "menu") {
        options.startScene = value;
        // Resets the level, which only has a meaning together with the main scene.
        options.startLevel = 0;
        return {};
    }
    const std::string prefix = "main:";
    if (value.rfind(prefix, 0) == 0) {
        const std::string level = value.substr(prefix.size());
        int k = 0;
        auto [end, error] = std::from_chars(level.data(), level.data() + level.size(), k);
        // The whole rest must be a number from 1: main:3 gives level 3, while "main:", main:0,
        // main:3x and a number too big for int all fall through to the error below.
        if (!level.empty() && error == std::errc() && end == level.data() + level.size() && k >= 1) {
            options.startScene = "main";
            options.startLevel = k;
            return {};
        }
    }
    return Problem("--start expects splash, gameload, menu or main:K with a level K from 1, got " + Shown(value));
}

std::string ReadAds(const std::string& value, Options& options) {
    if (value == "simulated") options.ads = AdMode::Simulated;
    else if (value == "off") options.ads = AdMode::Off;
    else return Problem("--ads expects simulated or off, got " + Shown(value));
    return {};
}

std::string ReadRunFor(const std::string& value, Options& options) {
    std::optional<Moment> when = Moment::Parse(value);
    // Zero parses as a moment but is refused here, whichever clock the value names.
    if (!when || when->value <= 0)
        return Problem("--run-for expects a number of seconds greater than 0, got " + Shown(value));
    options.runFor = when;
    return {};
}

std::string ReadScreenshot(const std::string& value, Options& options) {
    // The moment may carry its clock before a colon of its own: frame:750:shot.png.
    size_t colon = value.find(':');
    // With frame:750:shot.png the first colon, at 5, belongs to the clock, so the search goes on
    // to the one at 9: the moment is "frame:750" and the file "shot.png". For 12.5:shot.png the
    // first colon already separates them. A bare frame:750 has no second colon and gets the error
    // below.
    if (colon != std::string::npos && (value.starts_with("frame:") || value.starts_with("real:")))
        colon = value.find(':', colon + 1);
    if (colon == std::string::npos)
        return Problem("--screenshot expects SECONDS:FILE.png, got " + Shown(value));
    ScreenshotRequest request;
    std::optional<Moment> when = Moment::Parse(std::string_view(value).substr(0, colon));
    if (!when)
        return Problem("--screenshot expects a time of 0 seconds or more before ':', got " + Shown(value));
    request.when = *when;
    request.file = value.substr(colon + 1);
    const std::string png = ".png";
    // Something must stand before the extension: a.png passes, .png and shots/.png do not. The
    // size test has to come first, because the subtractions after it would wrap around on a
    // shorter name.
    if (request.file.size() <= png.size() ||
        request.file.compare(request.file.size() - png.size(), png.size(), png) != 0 ||
        request.file[request.file.size() - png.size() - 1] == '/')
        return Problem("--screenshot expects a file name ending in .png after ':', got " + Shown(value));
    // Requests add up in the order given, which is why this option may be repeated.
    options.screenshots.push_back(std::move(request));
    return {};
}

// Makes a reader that stores the value unchecked in the given Options field. Parse has already
// refused an empty value, so an empty field afterwards means the option was not given.
Reader Text(std::string Options::*field) {
    return [field](const std::string& value, Options& options) {
        options.*field = value;
        return std::string();
    };
}

Reader Flag(bool Options::*field) {
    return [field](const std::string&, Options& options) {
        options.*field = true;
        return std::string();
    };
}

// The table is built on the first call and kept, so the pointer Parse takes to a row stays valid.
// A new option needs a row here, and a line in UsageText to show up in --help.
const std::vector<OptionSpec>& Specs() {
    static const std::vector<OptionSpec> specs = {
        {"--data-dir", true, Text(&Options::dataDir)},
        {"--seed", true, ReadSeed},
        {"--start", true, ReadStart},
        {"--ads", true, ReadAds},
        {"--headless", false, Flag(&Options::headless)},
        {"--run-for", true, ReadRunFor},
        {"--script", true, Text(&Options::scriptFile)},
        {"--events", true, Text(&Options::eventsFile)},
        {"--log", true, Text(&Options::logFile)},
        {"--frame-log", true, Text(&Options::frameLogFile)},
        {"--screenshot", true, ReadScreenshot},
        {"--dump-save", true, Text(&Options::dumpSaveFile)},
        {"--record", true, Text(&Options::recordFile)},
        {"--help", false, Flag(&Options::help)},
        {"--version", false, Flag(&Options::version)},
    };
    return specs;
}

}  // namespace

std::optional<Options> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // There are no positional arguments, so a bare word, a single-dash option and a lone "--"
        // are all refused.
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            error = Problem("unexpected argument " + Shown(arg) + " (try --help)");
            return std::nullopt;
        }
        const size_t equals = arg.find('=');
        // Cuts at the first '=', so a value may contain more of them: --log=a=b.txt gives the name
        // --log and the value a=b.txt. Without '=', equals is npos and the name is the whole
        // argument.
        const std::string name = arg.substr(0, equals);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& candidate : Specs())
            if (name == candidate.name) spec = &candidate;
        if (!spec) {
            error = Problem("unknown option " + Shown(name) + " (try --help)");
            return std::nullopt;
        }
        // The set holds names without their values, so --seed=1 followed by --seed 2 counts as a
        // repeat. Screenshots are never entered in it.
        if (name != "--screenshot" && !seen.insert(name).second) {
            error = Problem(name + " is given more than once");
            return std::nullopt;
        }

        std::string value;
        if (!spec->takesValue) {
            if (equals != std::string::npos) {
                error = Problem(name + " takes no value, got " + Shown(arg));
                return std::nullopt;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            // Taking the next argument also moves i past it, so the loop does not read it as an
            // option. An argument that starts with "--" is left alone: in --log --headless the log
            // has no value, and a value that really starts that way must be written after '='.
            value = args[++i];
        }
        // Catches both a missing value and an empty one, as in --seed=.
        if (spec->takesValue && value.empty()) {
            error = Problem(name + " needs a value (try --help)");
            return std::nullopt;
        }
        // A reader may already have changed options when a later argument fails; that does not
        // matter, since the failing return drops them all.
        std::string problem = spec->read(value, options);
        if (!problem.empty()) {
            error = problem;
            return std::nullopt;
        }
    }
    // Checked after the loop so that the two options conflict in either order.
    if (!options.recordFile.empty() && options.headless) {
        error = Problem("--record records a player in the window; it cannot go with --headless");
        return std::nullopt;
    }
    // Clears whatever the caller's string held before, so a successful parse leaves no old message
    // in it.
    error.clear();
    return options;
}

// Starts at 1 to skip the program's own name, then leaves all the work to the other overload.
std::optional<Options> CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, error);
}

// Keep this text in step with Specs and the limits in the readers, since nothing ties them
// together.
std::string CommandLine::UsageText() {
    return
        "Usage: crosstown [options]\n"
        "\n"
        "  --data-dir DIR             where preferences, the save file and log.txt live\n"
        "                             (default $XDG_DATA_HOME/crosstown or ~/.local/share/crosstown)\n"
        "  --seed N                   seed the random generator for a repeatable run\n"
        "  --start SCENE              first scene: splash (default), gameload, menu, or main:K\n"
        "                             to open level K (from 1) with the save as it is\n"
        "  --ads simulated|off        simulated ads (default), or no ad ever loads\n"
        "  --headless                 no window and no sound; fixed 1/60 s frames, as fast as possible\n"
        "  --run-for TIME             end the run at that time (exit 0)\n"
        "  --script FILE              timed input, one action a line: TIME tap X Y, TIME tap-screen X Y,\n"
        "                             TIME click PATH, TIME key NAME, ... ('#' starts a comment)\n"
        "  --events FILE              write game events as JSON Lines\n"
        "  --log FILE                 write the development log there instead of log.txt\n"
        "  --frame-log FILE           write each frame's interval and phase times (milliseconds)\n"
        "                             as tab-separated lines\n"
        "  --screenshot TIME:FILE.png save the frame drawn at that time (repeatable)\n"
        "  --dump-save FILE           print the save record FILE as JSON and exit\n"
        "  --record FILE              write what the player presses in the window as a script that\n"
        "                             replays the run headless (send it with a bug report)\n"
        "  --help                     show this text and exit\n"
        "  --version                  show the version and exit\n"
        "\n"
        "A TIME is seconds of game time (12.5), which stand still while the game is paused, or a\n"
        "frame number (frame:750, from 1), or seconds of real time since the start (real:12.5).\n"
        "A bad argument prints one line naming it and exits with status 2.\n";
}

// The version comes from the CROSSTOWN_VERSION macro, which a build can define as a string
// literal; otherwise it reads "dev".
std::string CommandLine::VersionText() { return std::string("crosstown ") + CROSSTOWN_VERSION + "\n"; }

}  // namespace ct
