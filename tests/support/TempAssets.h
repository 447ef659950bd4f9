#pragma once
// A throw-away asset folder for tests: write a few JSON files, point the engine at them.
#include <filesystem>
#include <string>

namespace ct::test {

class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    void Write(const std::string& relative, const std::string& text) const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::string previousRoot_;
};

// A fresh temporary directory, removed with the object (data directories in tests).
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace ct::test
