/*
 * Turns a list of bot and idle runs into a Markdown table with one row per level. The runs are
 * first grouped by level and by kind, then each group is summed up and printed as a row. Times and
 * waits are shown as medians, so a single odd run does not shift them much, while the penalty is a
 * mean and crashes are a total. Idle runs, kept in their own columns, show what a level yields
 * without the bot.
 */
#include "bot/BalanceTable.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace ct::bot {

namespace {

// Takes a copy because it sorts. An even count averages the two middle values, so {1, 2, 3, 4}
// gives 2.5. An empty list gives -1, which the table prints as a dash.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Holds pointers into the caller's list of runs, so it must not outlive that list or see it
// resized.
struct LevelRows {
    std::vector<const RunResult*> bot, idle;
};

}  // namespace

std::string BalanceTable(const std::vector<RunResult>& runs) {
    std::map<int, LevelRows> levels;
    // The map creates a level on its first run and keeps levels in ascending order, so rows come
    // out sorted whatever the order of the runs.
    for (const RunResult& r : runs) (r.idle ? levels[r.level].idle : levels[r.level].bot).push_back(&r);
    std::string out =
        "| level | cars for 3★ | bot 3★ | bot stars | bot time to 3★ | bot penalty | bot crashes | longest wait | "
        "idle stars | idle best | cars per minute |\n"
        "|---:|---:|---:|---|---:|---:|---:|---:|---|---:|---:|\n";
    char line[512];
    for (const auto& [level, rows] : levels) {
        int three = 0, crashes = 0, needed = 0;
        double penalty = 0, spawned = 0, minutes = 0;
        std::vector<double> times, waits;
        std::map<int, int> botStars, idleStars;
        for (const RunResult* r : rows.bot) {
            // Each run overwrites the last value, which relies on all runs of a level having the
            // same target.
            needed = r->carsNeeded;
            // The comma keeps both steps under the if. Only runs with three stars add a time, so
            // the median says nothing about runs that missed them.
            if (r->stars == 3) ++three, times.push_back(r->timeToThreeStars);
            botStars[r->stars]++;
            crashes += r->crashes;
            waits.push_back(r->longestCarTime);
            penalty += r->penalty;
            spawned += r->carsSpawned;
            minutes += r->gameTime / 60.0;
        }
        int idleBest = 0;
        for (const RunResult* r : rows.idle) {
            needed = r->carsNeeded;
            idleStars[r->stars]++;
            idleBest = std::max(idleBest, r->stars);
            // Idle runs feed the cars per minute only when the level has no bot runs, so the two
            // kinds are not mixed in one rate.
            if (rows.bot.empty()) spawned += r->carsSpawned, minutes += r->gameTime / 60.0;
        }
        auto spread = [](const std::map<int, int>& m) {
            // Lists the star counts from 3 down to 0 and skips those that did not occur: four runs
            // with 3 stars and one with 1 star give "4×3★ 1×1★".
            std::string s;
            for (int k = 3; k >= 0; --k) {
                auto it = m.find(k);
                if (it == m.end()) continue;
                if (!s.empty()) s += " ";
                s += std::to_string(it->second) + "×" + std::to_string(k) + "★";
            }
            return s.empty() ? std::string("–") : s;
        };
        const double median = Median(times);
        // The longest any car of a run spent on the map, as most runs have it (the median).
        const double wait = Median(waits);
        // The temporary strings live until the end of this statement, so their c_str() pointers
        // stay valid during the call. Adding 0.5 before the cast rounds to whole seconds, 41.5
        // becoming 42. The checks for empty groups and zero minutes keep the divisions from
        // dividing by zero.
        std::snprintf(line, sizeof line, "| %d | %d | %d/%zu | %s | %s | %.1f | %d | %s | %s | %s | %.1f |\n", level,
                      needed, three, rows.bot.size(), spread(botStars).c_str(),
                      median < 0 ? "–" : (std::to_string(int(median + 0.5)) + " s").c_str(),
                      rows.bot.empty() ? 0.0 : penalty / double(rows.bot.size()), crashes,
                      wait < 0 ? "–" : (std::to_string(int(wait + 0.5)) + " s").c_str(),
                      spread(idleStars).c_str(), rows.idle.empty() ? "–" : std::to_string(idleBest).c_str(),
                      minutes > 0 ? spawned / minutes : 0.0);
        out += line;
    }
    return out;
}

}  // namespace ct::bot
