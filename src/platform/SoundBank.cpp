#include "SoundBank.h"

#include <memory>
#include <mutex>

#include "AudioClip.h"
#include "SongBook.h"
#include "SoundEffects.h"

namespace ct {
namespace {

struct Entry {
    std::string name;
    int song = -1;  // index in SongBook, -1 for a sound effect
    std::once_flag made;
    std::unique_ptr<AudioClip> clip;
};

// One slot per known name, each rendered once; a song being rendered does not hold up a
// request for a short sound.
class Catalogue {
public:
    Catalogue() : entries_(SoundEffects::Names().size() + SongBook::Names().size()) {
        std::size_t i = 0;
        for (const std::string& name : SoundEffects::Names()) entries_[i++].name = name;
        int song = 0;
        for (const std::string& name : SongBook::Names()) {
            entries_[i].name = name;
            entries_[i++].song = song++;
        }
    }

    Entry* Find(std::string_view name) {
        for (Entry& e : entries_) {
            if (e.name == name) return &e;
        }
        return nullptr;
    }

    Entry* Song(int index) {
        if (index < 0) return nullptr;
        for (Entry& e : entries_) {
            if (e.song == index) return &e;
        }
        return nullptr;
    }

    std::vector<Entry>& Entries() { return entries_; }

private:
    std::vector<Entry> entries_;
};

Catalogue& TheCatalogue() {
    // Never destroyed: the mixer may still be playing these clips while the process exits.
    static Catalogue* catalogue = new Catalogue();
    return *catalogue;
}

const AudioClip* Made(Entry* entry) {
    if (!entry) return nullptr;
    std::call_once(entry->made, [entry] {
        SampleBuffer buffer = entry->song >= 0 ? SongBook::Render(entry->song) : SoundEffects::Render(entry->name);
        entry->clip = std::make_unique<AudioClip>(AudioClip::FromStereo(entry->name, buffer.left, buffer.right));
    });
    return entry->clip.get();
}

}  // namespace

const AudioClip* SoundBank::Get(std::string_view name) { return Made(TheCatalogue().Find(name)); }

const std::vector<std::string>& SoundBank::ClipNames() { return SoundEffects::Names(); }

int SoundBank::SongCount() { return static_cast<int>(SongBook::Names().size()); }

const std::vector<std::string>& SoundBank::SongNames() { return SongBook::Names(); }

const AudioClip* SoundBank::Song(int index) { return Made(TheCatalogue().Song(index)); }

void SoundBank::RenderAll() {
    for (Entry& e : TheCatalogue().Entries()) Made(&e);
}

}  // namespace ct
