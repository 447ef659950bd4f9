/*
 * Makes randomly named folders under the system's temp directory and removes them with their
 * owner. TempAssets also points the process-wide asset root at its folder, dropping cached
 * templates and language catalogues on the way in and out so that none outlive their root.
 * Instances that overlap must end in reverse order, or the root is left at a removed folder.
 */
#include "support/TempAssets.h"

#include <fstream>
#include <random>

#include "platform/lang/Localization.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"
#include "platform/storage/FileWriteQueue.h"

namespace ct::test {
namespace {
std::filesystem::path UniqueTempPath(const char* prefix) {
    std::random_device rd;
    return std::filesystem::temp_directory_path() /
           (std::string(prefix) + std::to_string(rd()) + std::to_string(rd()));
}
}  // namespace

TempAssets::TempAssets() : root_(UniqueTempPath("crosstown-assets-")), previousRoot_(Assets::Root()) {
    std::filesystem::create_directories(root_);
    Assets::SetRoot(root_.string());
    Template::ClearCache();
    Localization::Instance().Reset();  // the catalogues come from the new folder
}

TempAssets::~TempAssets() {
    Template::ClearCache();
    Localization::Instance().Reset();
    Assets::SetRoot(previousRoot_);
    // With an error code a failed removal is ignored; the other overload would throw out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempAssets::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TempDir::TempDir() : path_(UniqueTempPath("crosstown-data-")) { std::filesystem::create_directories(path_); }

TempDir::~TempDir() {
    // A write still on the storage lane must not land in a later test's directory.
    FileWriteQueue::Drain();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace ct::test
