// Every test runs with every component type of the game registered, as the program does:
// the real templates and scenes name them all.
#include <gtest/gtest.h>

#include "app/GameComponents.h"

namespace {
class AllComponents : public ::testing::Environment {
public:
    void SetUp() override { ct::RegisterAllComponents(); }
};
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new AllComponents);
}  // namespace
