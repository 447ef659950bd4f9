#pragma once
// Scene JSON written in tests as braced lists: `{x}` with a single json x is x itself under
// clang and a list of one under g++. Node helpers pass their lists through AsList so a list of
// one component or child means the same with either compiler.
#include "platform/core/Json.h"

namespace ct::test {

inline Json AsList(Json j) { return j.is_object() ? Json::array({std::move(j)}) : j; }

}  // namespace ct::test
