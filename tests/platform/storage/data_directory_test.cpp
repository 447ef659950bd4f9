/*
 * Checks where the game keeps its data: Choose only works out a path, while Open also creates the
 * directory and makes it the root. The environment comes from a lookup over a map, so the real one
 * has no influence.
 */
#include "platform/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/ScopedTempDir.h"

namespace ct {
namespace {

DataDirectory::EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// A command line path is used as it stands, whereas the XDG path gets "/crosstown" added. An empty
// or relative XDG value counts as unset and falls through to HOME. With no source left the result
// is empty.
TEST(DataDirectoryTest, ChoosesCommandLineThenXdgThenHome) {
    struct Case {
        std::string commandLine;
        std::map<std::string, std::string> env;
        std::string expected;
    } cases[] = {
        {"/tmp/given", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/tmp/given"},
        {"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/crosstown"},
        {"", {{"HOME", "/home/p"}}, "/home/p/.local/share/crosstown"},
        {"", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/crosstown"},
        {"", {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.local/share/crosstown"},
        {"", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataDirectory::Choose(c.commandLine, Env(c.env)), c.expected) << c.expected;
}

TEST(DataDirectoryTest, OpenCreatesMissingParentsAndJoinsNames) {
    testing::ScopedTempDir tmp;
    DataDirectory dir;
    ASSERT_TRUE(dir.Open("", Env({{"XDG_DATA_HOME", tmp.File("a/b")}})));
    EXPECT_TRUE(std::filesystem::is_directory(tmp.File("a/b/crosstown")));
    EXPECT_EQ(dir.Path("prefs.json"), tmp.File("a/b/crosstown/prefs.json"));
}

TEST(DataDirectoryTest, OpenFailsWhenThePathIsAFile) {
    testing::ScopedTempDir tmp;
    tmp.WriteFile("taken", "x");
    // Starts with a known root to show that neither failure, a file in the way or no path at all,
    // changes it.
    DataDirectory dir("/previous");
    EXPECT_FALSE(dir.Open(tmp.File("taken"), Env({})));
    EXPECT_FALSE(dir.Open("", Env({})));
    EXPECT_EQ(dir.Root(), "/previous");
}

}  // namespace
}  // namespace ct
