#pragma once
// Network times are judged against the stored ones before they move anything the player is
// paid by (the daily calendar, the revive-ad allowance). A reply can be wrong in ways that
// still look like a time (a broken or spoofed server), and one wrong time stored far in the
// future would hold the calendar back until then; a stored time can be anything a file says.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ct {

class TimeCheck {
public:
    // Stored times are network times (seconds since 1900, below 2^32) or an ad stamp pushed
    // ahead of one by its refills; anything outside 0 .. 2^34 was never written by the game.
    static constexpr int64_t kLatestStored = int64_t{1} << 34;
    // A reading this much after the stored time is not believed on its own.
    static constexpr int64_t kFarSeconds = 7 * 24 * 3600;
    // Two readings agree when they differ by the time that passed between them, give or take.
    static constexpr double kAgreementSeconds = 60;

    // The decimal text of a stored time; nothing when it is not one or lies outside
    // 0 .. kLatestStored (then it counts as absent: no arithmetic ever sees it).
    static std::optional<int64_t> ParseStored(const std::string& text);

    enum class Verdict {
        Usable,   // after the stored time, and not far after it
        Earlier,  // before the stored time: it moves nothing
        Far,      // more than kFarSeconds after it: usable only when another reading agrees
    };
    static Verdict Judge(int64_t now, int64_t stored);

    // Notes a reading of the network time and says whether it agrees with the reading noted
    // before it in this run (the network time advanced as the steady clock did). A far reading
    // is believed when it agrees: a single corrupt reply is not repeated, a player back after
    // a long absence is seen by the next reading.
    static bool AgreesWithPrevious(int64_t now);

    // Tests: the steady clock in seconds, and forgetting the readings.
    static void SetSteadyClock(std::function<double()> clock);
    static void Forget();
};

}  // namespace ct
