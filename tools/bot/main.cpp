// level_bot: plays levels headless, by the bot or by nobody, and reports what happened.
//
//   level_bot [--levels LIST] [--seeds LIST] [--idle | --both] [--longest SECONDS] [--play-on]
//             [--jobs N] [--table] [--events FILE] [--screenshot SECONDS:FILE.png] [--trace]
//
// LIST is numbers and ranges ("1-24", "3,5,9-12"). Each run prints one JSON line: level, seed,
// idle, stars, cars passed and needed, cars spawned, penalty points by code, crashes, game time
// to three stars and why the run ended. --table prints, after all runs, one row per level as
// docs/LEVELS.md shows it. Every run is a process of its own; --jobs runs that many at once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bot/BotRun.h"
#include "bot/BalanceTable.h"

namespace {

using ct::bot::RunOptions;
using ct::bot::RunResult;

bool ParseList(const std::string& text, std::vector<int>& out) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        char* end = nullptr;
        const long a = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str()) return false;
        long b = a;
        if (dash != std::string::npos) {
            b = std::strtol(part.c_str() + dash + 1, &end, 10);
            if (*end) return false;
        } else if (*end) {
            return false;
        }
        for (long v = a; v <= b; ++v) out.push_back(int(v));
    }
    return !out.empty();
}

struct Job {
    RunOptions options;
    pid_t pid = 0;
    int pipe = -1;
    std::string output;
};

void Start(Job& job) {
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("level_bot: pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("level_bot: fork");
        std::exit(1);
    }
    if (pid == 0) {
        ::close(fds[0]);
        const std::string line = ct::bot::PlayLevel(job.options).ToJson().dump() + "\n";
        ssize_t written = ::write(fds[1], line.data(), line.size());
        _exit(written == ssize_t(line.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    job.pid = pid;
    job.pipe = fds[0];
}

void Finish(Job& job) {
    char buf[4096];
    ssize_t n;
    while ((n = ::read(job.pipe, buf, sizeof buf)) > 0) job.output.append(buf, size_t(n));
    ::close(job.pipe);
    int status = 0;
    waitpid(job.pid, &status, 0);
    if (job.output.empty()) {
        // The run died: it counts as nothing earned.
        RunResult failed;
        failed.level = job.options.level;
        failed.seed = job.options.seed;
        failed.idle = job.options.idle;
        failed.end = "died (status " + std::to_string(status) + ")";
        job.output = failed.ToJson().dump() + "\n";
    }
}

int Usage(const char* problem) {
    std::fprintf(stderr, "level_bot: %s\nusage: level_bot [--levels LIST] [--seeds LIST] [--idle | --both] "
                         "[--longest SECONDS] [--play-on] [--jobs N] [--table] [--events FILE] "
                         "[--screenshot SECONDS:FILE.png]\n", problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels, seeds;
    bool idle = false, both = false, table = false, playOn = false, trace = false;
    double longest = 600;
    int jobs = 1;
    std::string events, screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--levels") {
            if (!ParseList(value(), levels)) return Usage("--levels: expected numbers and ranges, like 1-24");
        } else if (a == "--seeds") {
            if (!ParseList(value(), seeds)) return Usage("--seeds: expected numbers and ranges, like 1-20");
        } else if (a == "--idle") {
            idle = true;
        } else if (a == "--both") {
            both = true;
        } else if (a == "--play-on") {
            playOn = true;
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--table") {
            table = true;
        } else if (a == "--longest") {
            longest = std::atof(value().c_str());
            if (longest <= 0) return Usage("--longest: expected seconds above 0");
        } else if (a == "--jobs") {
            jobs = std::atoi(value().c_str());
            if (jobs < 1) return Usage("--jobs: expected a number from 1");
        } else if (a == "--events") {
            events = value();
        } else if (a == "--screenshot") {
            screenshot = value();
            if (screenshot.find(':') == std::string::npos) return Usage("--screenshot: expected SECONDS:FILE.png");
        } else {
            return Usage(("unknown argument '" + a + "'").c_str());
        }
    }
    if (levels.empty()) levels = {1};
    if (seeds.empty()) seeds = {1};

    std::vector<Job> all;
    for (int level : levels)
        for (int seed : seeds)
            for (int mode = 0; mode < 2; ++mode) {
                const bool runIdle = mode == 1;
                if (!both && runIdle != idle) continue;
                Job job;
                job.options.level = level;
                job.options.seed = uint64_t(seed);
                job.options.idle = runIdle;
                job.options.longest = longest;
                job.options.playOn = playOn;
                job.options.eventsFile = events;
                job.options.screenshot = screenshot;
                job.options.trace = trace;
                all.push_back(job);
            }
    std::vector<RunResult> results;
    size_t next = 0, done = 0;
    std::vector<size_t> running;
    while (done < all.size()) {
        while (running.size() < size_t(jobs) && next < all.size()) {
            Start(all[next]);
            running.push_back(next++);
        }
        // Runs finish in any order; read them in the order they started.
        Job& job = all[running.front()];
        Finish(job);
        running.erase(running.begin());
        ++done;
        std::cout << job.output << std::flush;
        results.push_back(RunResult::FromJson(ct::Json::parse(job.output)));
    }
    if (table) std::cout << ct::bot::BalanceTable(results);
    return 0;
}
