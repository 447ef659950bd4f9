#pragma once

namespace ct {

// How the advertising stand-in behaves (--ads): simulated ads load after a short delay and
// show a placeholder; off leaves every ad unloaded.
enum class AdMode { Simulated, Off };

}  // namespace ct
