#pragma once
// The balance table of docs/LEVELS.md from many runs: per level, how often the bot earned three
// stars, the idle player's best, the traffic and the bot's margin.
#include <string>
#include <vector>

#include "bot/BotRun.h"

namespace ct::bot {

std::string BalanceTable(const std::vector<RunResult>& runs);

}  // namespace ct::bot
