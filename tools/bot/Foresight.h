#pragma once
// What the bot expects of everything that is not a car over the forecast's seconds: the colour
// of every light, where each person's look-ahead will reach (a car in it is a "crossing"
// penalty), and where the trains' carriages will be.
#include <vector>

#include "bot/Box.h"
#include "bot/LightWatch.h"
#include "bot/Sight.h"

namespace ct::bot {

struct Foresight {
    std::vector<std::vector<bool>> red;        // [light][step]
    std::vector<std::vector<Box>> lookAheads;  // [step]: people who would be penalised by a car there
    std::vector<std::vector<Box>> carriages;   // [step]

    static Foresight Make(const Sight& sight, const std::vector<LightWatch>& lights);
};

}  // namespace ct::bot
