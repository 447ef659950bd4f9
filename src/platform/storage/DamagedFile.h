#pragma once
// A player's file that was read but makes no sense is never thrown away: it is renamed to a
// name of its own beside it ("gamedata.gd.damaged-20250314-101500", with "-2", "-3" ... when
// that name is taken), so a later one never replaces an earlier one and someone can still
// look at it or repair it.
#include <optional>
#include <string>

namespace ct {

class DamagedFile {
public:
    // Renames the file at path to a fresh name beside it and returns that name; nothing (with
    // the system's reason in error) when it could not be moved: the file is then where it was.
    static std::optional<std::string> KeepAside(const std::string& path, std::string& error);
};

}  // namespace ct
