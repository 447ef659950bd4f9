/*
 * Keeps typed values in a map in memory and moves them to and from one JSON file. Load empties the
 * map and refills it through LoadFromTextLocked; the setters go through Put, which marks the store
 * dirty only on a real change; Save encodes the whole map under the mutex and posts the text to
 * the write queue after releasing it. What Load found wrong with the file is remembered and
 * decides whether Save may write at all. A write that fails later sets the dirty flag again from
 * its callback.
 */
#include "platform/storage/Preferences.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Escape.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/FileWriteQueue.h"

namespace ct {
namespace {

// Integers that do not fit an int were not written by this store; such keys are skipped.
bool FitsInt(const nlohmann::json& value) {
    // Tested as unsigned first, because a number above the int64_t range would change its value in
    // the conversion below. 3000000000 is refused here, being above 2147483647.
    if (value.is_number_unsigned())
        return value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    int64_t v = value.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

Preferences::Preferences(std::string directory) : directory_(std::move(directory)) {}

// A write of this store still on the storage lane answers to it when it lands.
Preferences::~Preferences() { FileWriteQueue::Drain(); }

Preferences& Preferences::Instance() {
    static Preferences instance;
    return instance;
}

void Preferences::SetDirectory(std::string directory) {
    std::lock_guard lock(mutex_);
    directory_ = std::move(directory);
    // Another file: what was wrong with the old one no longer holds.
    problem_ = LoadProblem::None;
    keptAside_.clear();
}

// Takes no lock of its own: Load and Save call it with mutex_ held, and that mutex cannot be
// locked twice by one thread.
std::string Preferences::FilePath() const {
    if (directory_.empty()) return {};
    return (std::filesystem::path(directory_) / kFileName).string();
}

bool Preferences::Load() {
    std::lock_guard lock(mutex_);
    values_.clear();
    dirty_ = false;
    problem_ = LoadProblem::None;
    keptAside_.clear();
    refusalLogged_ = false;
    const std::string path = FilePath();
    if (path.empty()) return true;

    using Outcome = AtomicFile::ReadResult::Outcome;
    AtomicFile::ReadResult read = AtomicFile::ReadWhole(path);
    if (read.outcome == Outcome::Missing) return true;  // first start
    if (read.outcome == Outcome::Unreadable) {
        // This state makes Save refuse, so the empty store cannot replace a file whose content is
        // unknown.
        problem_ = LoadProblem::Unreadable;
        LogLine("Could not read preferences ", path, ": ", read.error,
                "; starting with empty preferences, and the file is not saved over");
        return false;
    }
    if (LoadFromTextLocked(read.bytes)) return true;

    // Keep the player's file rather than overwriting it at the next Save.
    std::string error;
    if (std::optional<std::string> aside = DamagedFile::KeepAside(path, error)) {
        // The old file now has another name, so Save is free to write a new one at path.
        problem_ = LoadProblem::KeptAside;
        keptAside_ = *aside;
        LogLine("Preferences file ", path, " is corrupt; starting with empty preferences (kept as ", *aside, ")");
    } else {
        // The damaged file still sits at path, so it gets the same protection from Save as one
        // that could not be read.
        problem_ = LoadProblem::Unreadable;
        LogLine("Preferences file ", path, " is corrupt and could not be moved aside (", error,
                "); starting with empty preferences, and the file is not saved over");
    }
    return false;
}

bool Preferences::LoadFromText(const std::string& text) {
    std::lock_guard lock(mutex_);
    values_.clear();
    dirty_ = false;
    return LoadFromTextLocked(text);
}

// The caller holds mutex_ and has already cleared values_; this only adds to it. One unusable
// value costs its own key and the rest still load.
bool Preferences::LoadFromTextLocked(const std::string& text) {
    // With exceptions off a syntax error gives a discarded value, which is not an object either,
    // so the next test covers broken text, empty text and a root of another type.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return false;
    for (const auto& [key, value] : root.items()) {
        // The spelling of the number picks the type: 1 becomes an int and 1.0 a float.
        if (value.is_number_integer()) {
            if (FitsInt(value)) {
                values_[key] = static_cast<int>(value.get<int64_t>());
                continue;
            }
        } else if (value.is_number_float()) {
            // A float key holds a float; a value beyond a float's range is not one.
            const double v = value.get<double>();
            // 1e39 is a valid double but above the float maximum of about 3.4e38, so it is skipped
            // rather than converted.
            if (std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max()) {
                values_[key] = static_cast<float>(v);
                continue;
            }
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
            continue;
        }
        // Integers outside int's range, floats outside float's, booleans, nulls, arrays and nested
        // objects end up here.
        LogLine("Preferences key '", EscapedForLine(key), "' has an unusable value ",
                value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "; ignored");
    }
    return true;
}

Preferences::LoadProblem Preferences::loadProblem() const {
    std::lock_guard lock(mutex_);
    return problem_;
}

std::string Preferences::keptAsidePath() const {
    std::lock_guard lock(mutex_);
    return keptAside_;
}

bool Preferences::Save() {
    std::string path, text;
    {
        std::lock_guard lock(mutex_);
        if (!dirty_) return true;
        path = FilePath();
        // The store stays dirty, so a Save after SetDirectory still writes these changes.
        if (path.empty()) return true;  // memory-only store
        // The dirty flag is left set, so later calls come back here and return false again,
        // without another log line.
        if (problem_ == LoadProblem::Unreadable) {
            if (!refusalLogged_)
                LogLine("Preferences are not saved: ", path, " could not be read at the start and is kept as it is");
            refusalLogged_ = true;
            return false;
        }

        nlohmann::json root = nlohmann::json::object();
        for (const auto& [key, value] : values_) {
            // Each type is written so that Load finds it again: a float of 2 goes out as 2.0, not
            // 2, and widening to double loses nothing, so the same float comes back.
            if (const int* i = std::get_if<int>(&value)) root[key] = *i;
            else if (const float* f = std::get_if<float>(&value)) root[key] = static_cast<double>(*f);
            else root[key] = std::get<std::string>(value);
        }
        text = root.dump(2) + "\n";
        // Cleared before the write and still under the lock, so a Set made while the write is
        // under way marks the store dirty again and is not missed by the next Save.
        dirty_ = false;
    }
    // Outside the lock: where there is no storage thread the write, and its answer, come at once.
    FileWriteQueue::Post(path, std::move(text), [this](bool written) {
        if (written) return;
        std::lock_guard lock(mutex_);
        dirty_ = true;  // the next Save writes the values again
    });
    // True means handed over, not written. A failed write shows only in the log and in IsDirty,
    // even where the write was made inside Post.
    return true;
}

void Preferences::Put(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Variants compare their type first, so int 1 over float 1.0 counts as a change, while setting
    // the same int again leaves the store clean and spares a write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(const std::string& key, int value) { Put(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Put(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Put(key, value); }

int Preferences::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

// Returns a copy, since a reference into the map could be changed or erased by another thread once
// the lock is released.
std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

bool Preferences::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Erasing an absent key changes nothing, so it does not cause a write.
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    // Tested before the clear, after which it could no longer be told whether there was anything
    // to delete.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

// Turns false when Save hands the text over, not when the file is on disk.
bool Preferences::IsDirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

}  // namespace ct
