#pragma once
// A fresh directory under the system's temp dir for one test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage/FileWriteQueue.h"

namespace ct::testing {

class ScopedTempDir {
public:
    ScopedTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crosstown-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScopedTempDir() {
        // A write still on the storage lane must not land in a later test's directory.
        FileWriteQueue::Drain();
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    void WriteFile(const std::string& name, const std::string& content) const {
        std::ofstream(File(name), std::ios::binary) << content;
    }
    std::string ReadFile(const std::string& name) const {
        FileWriteQueue::Drain();  // the last write made, as the game's own readers see it
        std::ifstream in(File(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& name) const {
        FileWriteQueue::Drain();
        return std::filesystem::exists(File(name));
    }

private:
    std::string path_;
};

}  // namespace ct::testing
