/*
 * Keeps a process-wide table of named audio recipes and turns each into a clip on demand. A
 * request looks the name up under the catalogue's mutex, then renders outside it through Made,
 * whose once-flag lets one caller do the work while others asking for the same clip wait.
 * Background requests reach the same Made through the sound lane and then report to the listener.
 * Adding has to be finished before the name lists are read, since they are handed out by reference
 * without a lock.
 */
#include "platform/audio/SoundBank.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/audio/AudioClip.h"
#include "platform/core/BackgroundJobs.h"

namespace ct {
namespace {

// The once-flag and the atomic make an entry neither copyable nor movable, so it is built in place
// and handled by pointer.
struct Entry {
    std::string name;
    int song = -1;  // index among the songs, -1 for a sound effect
    SoundBank::Recipe recipe;
    std::once_flag made;
    std::atomic<bool> ready{false};  // set once `clip` is complete
    std::unique_ptr<AudioClip> clip;
};

// One slot per known name, each rendered once; a song being rendered does not hold up a
// request for a short sound. Entries never move (a deque grown at the back).
class Catalogue {
public:
    void Add(std::string name, SoundBank::Recipe recipe, bool song) {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (e.name == name) return;
        Entry& e = entries_.emplace_back();
        e.name = name;
        e.recipe = std::move(recipe);
        if (song) {
            // The size before the push is the new song's index: the first song gets 0, the second
            // 1, whatever effects were added between them.
            e.song = int(songNames_.size());
            songNames_.push_back(std::move(name));
        } else {
            clipNames_.push_back(std::move(name));
        }
    }

    Entry* Find(std::string_view name) {
        std::lock_guard lock(mutex_);
        for (Entry& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }

    Entry* Song(int index) {
        std::lock_guard lock(mutex_);
        // Effects carry song = -1, so without this test Song(-1) would return the first effect.
        if (index < 0) return nullptr;
        for (Entry& e : entries_)
            if (e.song == index) return &e;
        return nullptr;
    }

    std::vector<Entry*> All() {
        std::lock_guard lock(mutex_);
        std::vector<Entry*> all;
        for (Entry& e : entries_) all.push_back(&e);
        return all;
    }

    const std::vector<std::string>& ClipNames() const { return clipNames_; }
    const std::vector<std::string>& SongNames() const { return songNames_; }

private:
    std::mutex mutex_;
    std::deque<Entry> entries_;
    std::vector<std::string> clipNames_;
    std::vector<std::string> songNames_;
};

Catalogue& TheCatalogue() {
    // Never destroyed: the mixer may still be playing these clips while the process exits.
    static Catalogue* catalogue = new Catalogue();
    return *catalogue;
}

// Renders on the calling thread. If the recipe throws, call_once leaves the flag unset and the
// exception reaches the caller, so a later request tries again.
const AudioClip* Made(Entry* entry) {
    if (!entry) return nullptr;
    std::call_once(entry->made, [entry] {
        SampleBuffer buffer = entry->recipe ? entry->recipe() : SampleBuffer{};
        entry->clip = std::make_unique<AudioClip>(AudioClip::FromStereo(entry->name, buffer.left, buffer.right));
        // Set last: GetIfMade reads clip without going through the once-flag, so seeing ready must
        // mean that the pointer is in place.
        entry->ready = true;
    });
    return entry->clip.get();
}

struct MadeListener {
    std::mutex mutex;
    std::function<void(const std::string&, const AudioClip&)> call;
};

MadeListener& Listener() {
    static auto* listener = new MadeListener;
    return *listener;
}

void MakeAndTell(Entry* entry) {
    if (entry->ready) return;  // made meanwhile: whoever made it did not wait for anyone
    const AudioClip* clip = Made(entry);
    std::function<void(const std::string&, const AudioClip&)> call;
    {
        // The callback is copied under the lock and called after its release, so a listener may
        // itself call SetMadeListener without deadlock.
        std::lock_guard lock(Listener().mutex);
        call = Listener().call;
    }
    if (call && clip) call(entry->name, *clip);
}

}  // namespace

void SoundBank::AddSound(std::string name, Recipe recipe) { TheCatalogue().Add(std::move(name), std::move(recipe), false); }

void SoundBank::AddSong(std::string name, Recipe recipe) { TheCatalogue().Add(std::move(name), std::move(recipe), true); }

const AudioClip* SoundBank::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    return Made(TheCatalogue().Find(name));
}

const AudioClip* SoundBank::GetIfMade(std::string_view name) {
    Entry* entry = name.empty() ? nullptr : TheCatalogue().Find(name);
    return entry && entry->ready ? entry->clip.get() : nullptr;
}

bool SoundBank::Knows(std::string_view name) { return !name.empty() && TheCatalogue().Find(name) != nullptr; }

void SoundBank::MakeInBackground(std::string_view name, bool urgent) {
    Entry* entry = name.empty() ? nullptr : TheCatalogue().Find(name);
    // A name may be queued twice before it is made; the later job then finds ready set and returns
    // without telling the listener again.
    if (!entry || entry->ready) return;
    if (urgent)
        BackgroundJobs::Sound().PostFirst([entry] { MakeAndTell(entry); });
    else
        BackgroundJobs::Sound().Post([entry] { MakeAndTell(entry); });
}

void SoundBank::MakeAllInBackground() {
    for (const std::string& name : ClipNames()) MakeInBackground(name);
    for (const std::string& name : SongNames()) MakeInBackground(name);
}

void SoundBank::SetMadeListener(std::function<void(const std::string&, const AudioClip&)> listener) {
    std::lock_guard lock(Listener().mutex);
    Listener().call = std::move(listener);
}

const std::vector<std::string>& SoundBank::ClipNames() { return TheCatalogue().ClipNames(); }

int SoundBank::SongCount() { return static_cast<int>(TheCatalogue().SongNames().size()); }

const std::vector<std::string>& SoundBank::SongNames() { return TheCatalogue().SongNames(); }

const AudioClip* SoundBank::Song(int index) { return Made(TheCatalogue().Song(index)); }

void SoundBank::RenderAll() {
    // All has released the catalogue's mutex by now, so other lookups go on during the rendering.
    // The listener is not told.
    for (Entry* e : TheCatalogue().All()) Made(e);
}

}  // namespace ct
