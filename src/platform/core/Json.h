#pragma once
// The engine's one JSON type: authored data, saved records and game events.
#include <nlohmann/json.hpp>

namespace ct {
using Json = nlohmann::json;
}  // namespace ct
