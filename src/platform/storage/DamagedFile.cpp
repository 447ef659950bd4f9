#include "platform/storage/DamagedFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace ct {
namespace {

// UTC, so names sort by time wherever the player travels.
std::string TimeSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

std::optional<std::string> DamagedFile::KeepAside(const std::string& path, std::string& error) {
    const std::string stem = path + ".damaged-" + TimeSuffix();
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = n == 1 ? stem : stem + "-" + std::to_string(n);
#ifdef __EMSCRIPTEN__
        // The page's data folder is in memory, with neither kind of refusing rename, and
        // nothing else writes to it meanwhile: a free name is looked for first.
        if (::access(aside.c_str(), F_OK) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        error = std::strerror(errno);
        return std::nullopt;
#else
        // The kernel refuses to replace an existing file, so two damaged files a second apart
        // (or two game instances) never share a name.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without that kind of rename: a hard link is refused just the same
            // when the name is taken.
            if (::link(path.c_str(), aside.c_str()) == 0) {
                if (::unlink(path.c_str()) == 0) return aside;
                error = std::strerror(errno);
                ::unlink(aside.c_str());
                return std::nullopt;
            }
        }
        if (errno == EEXIST) continue;
        error = std::strerror(errno);
        return std::nullopt;
#endif
    }
    error = "every name beside it is taken";
    return std::nullopt;
}

}  // namespace ct
