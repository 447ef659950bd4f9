#pragma once
// The player's settings, one-time notices and timers: a persistent store of int, float and
// string values under case-sensitive keys. The store lives in memory and reaches the disk only
// through Save(), which hands "prefs.json" to the storage lane (FileWriteQueue) to be rewritten
// atomically; whatever has not been saved when the process dies is lost, so the engine saves
// once more on a clean exit, and waits for the lane.
//
// Reading a missing key gives the fallback (0, 0.0f, ""). A key holds one type at a time: reading
// it as another type also gives the fallback (GetInt of a float key is 0), and a Set of another
// type replaces it.
//
// The store is used from the main thread; a mutex keeps it whole if a worker ever touches it.
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace ct {

class Preferences {
public:
    static constexpr const char* kFileName = "prefs.json";

    // A store whose file is directory/prefs.json. An empty directory keeps it in memory only.
    explicit Preferences(std::string directory = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The store of this run; the start-up code points it at the data directory and loads it.
    static Preferences& Instance();

    // Points the store at another directory (nothing is read or written yet).
    void SetDirectory(std::string directory);
    const std::string& Directory() const { return directory_; }
    std::string FilePath() const;

    // Replaces the contents with the file's. A missing file is an empty store (a first start).
    // A file that was read but cannot be parsed is logged, kept aside under a name of its own
    // (DamagedFile) and the store starts empty. A file that cannot be read at all (no
    // permission, an I/O error) is left as it is and the store starts empty without ever
    // saving over it in this run. Returns false when the file was there but unusable; what
    // happened is in loadProblem().
    bool Load();

    // Replaces the contents with the values of a preferences file's text (what Load does once
    // it has the bytes). False when the text is not a JSON object; the store is empty then.
    bool LoadFromText(const std::string& text);

    // What the last Load found wrong with the file, for telling the player.
    enum class LoadProblem { None, KeptAside, Unreadable };
    LoadProblem loadProblem() const;
    // KeptAside: where the damaged file went.
    std::string keptAsidePath() const;

    // Writes the store to disk when it changed since the last Load or Save: the caller only
    // encodes it, the storage lane writes it. False (logged once) when the file could not be
    // read at Load: it is never written over. A write that fails on the lane is logged with its
    // reason and leaves the store changed, so the next Save writes the values again.
    bool Save();

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Unsaved changes exist.
    bool IsDirty() const;

private:
    using Value = std::variant<int, float, std::string>;
    void Put(const std::string& key, Value value);
    bool LoadFromTextLocked(const std::string& text);

    mutable std::mutex mutex_;
    std::string directory_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    LoadProblem problem_ = LoadProblem::None;
    std::string keptAside_;
    bool refusalLogged_ = false;
};

}  // namespace ct
