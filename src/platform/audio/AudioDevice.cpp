#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"

namespace ct {
namespace {

// The play log is for tests and short runs; a long game session must not grow it forever.
constexpr std::size_t kPlayLogLimit = 4096;

int ToMixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

// SDL_mixer marks a paused channel with the SDL tick count of the moment it was paused, and
// a mark of 0 means "not paused". So a pause made while SDL_GetTicks() reads 0 is silently
// lost and the channel keeps playing. In a fresh process that is the first millisecond
// after the audio subsystem started SDL's clock, i.e. right after Open (and again for one
// millisecond each time the 32-bit tick count wraps, every ~49.7 days). Pause, check that
// it held, and otherwise try again once the clock has moved on.
void PauseChannel(int channel) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        Mix_Pause(channel);
        if (!Mix_Playing(channel) || Mix_Paused(channel)) return;
        SDL_Delay(1);
    }
    LogLine("Audio: channel ", channel, " could not be paused");
}

// After starting SDL's clock, waits (about a millisecond) until it no longer reads 0, so
// pauses made right after opening hold on the first try.
void WaitForTicks() {
    for (int i = 0; i < 20 && SDL_GetTicks() == 0; ++i) SDL_Delay(1);
}

// Sets SDL_AUDIODRIVER for one attempt and puts the caller's value back afterwards.
class DriverEnvironment {
public:
    DriverEnvironment() {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) saved_ = v;
    }
    ~DriverEnvironment() { Use(""); }
    void Use(const std::string& driver) {
        if (!driver.empty()) {
            setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        } else if (saved_) {
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace

AudioDevice& AudioDevice::Instance() {
    // Never destroyed: clips held in static caches may release their chunks at exit.
    static AudioDevice* device = [] {
        auto* made = new AudioDevice();
        SoundBank::SetMadeListener([made](const std::string& name, const AudioClip& clip) { made->ClipMade(name, clip); });
        return made;
    }();
    return *device;
}

bool AudioDevice::Open(bool headless) {
    if (headless) return OpenWithDrivers({"dummy"});
    return OpenWithDrivers({"", "dummy"});
}

bool AudioDevice::OpenWithDrivers(const std::vector<std::string>& drivers) {
    std::lock_guard lock(mutex_);
    if (open_) return true;
    DriverEnvironment environment;
    for (const std::string& driver : drivers) {
        environment.Use(driver);
        if (TryOpenLocked(driver)) return true;
    }
    LogLine("Audio: no sound device could be opened; the game runs without sound.");
    return false;
}

bool AudioDevice::TryOpenLocked(const std::string& driver) {
    const std::string label = driver.empty() ? std::string("default") : driver;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLine("Audio: driver ", label, " unavailable: ", SDL_GetError());
        return false;
    }
    // No format changes allowed: SDL converts for us, so our 44.1 kHz stereo samples
    // can be handed to the mixer as they are.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        LogLine("Audio: mixer could not open on driver ", label, ": ", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    WaitForTicks();
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : label;
    Mix_AllocateChannels(kStartChannels);
    channels_.assign(kStartChannels, Channel{});
    Mix_Volume(-1, ToMixVolume(master_));
    Mix_VolumeMusic(ToMixVolume(master_));
    open_ = true;
    warnedFull_ = false;
    LogLine("Audio: opened on driver ", driver_);
#ifdef __EMSCRIPTEN__
    StartPageOutputAtFirstTouch();
#endif
    return true;
}

void AudioDevice::Close() {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    channels_.clear();
    waiting_.clear();
    driver_.clear();
    open_ = false;
}

bool AudioDevice::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::string AudioDevice::DriverName() const {
    std::lock_guard lock(mutex_);
    return driver_;
}

void AudioDevice::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (!open_) return;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) ApplyVolumeLocked(ch);
    Mix_VolumeMusic(ToMixVolume(master_));
}

float AudioDevice::MasterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioDevice::SetPaused(bool paused) { SetSilence(&AudioDevice::paused_, paused); }

bool AudioDevice::IsPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void AudioDevice::SetSuspended(bool suspended) { SetSilence(&AudioDevice::suspended_, suspended); }

bool AudioDevice::IsSuspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

void AudioDevice::SetSilence(bool AudioDevice::*holder, bool on) {
    std::lock_guard lock(mutex_);
    const bool wasSilent = SilentLocked();
    this->*holder = on;
    ApplyPauseLocked(wasSilent);
}

void AudioDevice::ApplyPauseLocked(bool wasSilent) {
    const bool silent = SilentLocked();
    if (!open_ || silent == wasSilent) return;
    if (silent) {
        for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
            if (Mix_Playing(ch)) PauseChannel(ch);
        }
        Mix_PauseMusic();
        return;
    }
    // What a source paused itself stays paused.
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (AliveLocked(ch) && !channels_[ch].groupPaused) Mix_Resume(ch);
    }
    Mix_ResumeMusic();
}

#ifdef __EMSCRIPTEN__
void AudioDevice::StartPageOutputAtFirstTouch() {
    // A browser lets a page start its sound only from the player's own gesture, and a finger
    // counts when it lifts: SDL tries at the touch's start (and then no more), so on a phone the
    // sound never started. These try at every press's end, until the sound runs.
    EM_ASM({
        if (Module["crosstownSoundStarter"]) return;
        Module["crosstownSoundStarter"] = true;
        "touchend pointerup mouseup keydown".split(" ").forEach(function(type) {
            document.addEventListener(type, function() {
                var context = Module["SDL2"] && Module["SDL2"].audioContext;
                if (context && context.state === "suspended" && !document.hidden) context.resume();
            }, {capture: true, passive: true});
        });
    });
}

void AudioDevice::SuspendPageOutput(bool suspended) {
    // SDL plays through the page's one AudioContext. Before the first touch the browser keeps
    // it from starting whatever is asked; StartPageOutputAtFirstTouch starts it then.
    EM_ASM({
        var context = Module["SDL2"] && Module["SDL2"].audioContext;
        if (!context) return;
        if ($0 && context.state === "running") context.suspend();
        if (!$0 && context.state === "suspended") context.resume();
    }, suspended);
}
#endif

std::vector<AudioPlayRecord> AudioDevice::PlayLog() const {
    std::lock_guard lock(mutex_);
    return playLog_;
}

void AudioDevice::ClearPlayLog() {
    std::lock_guard lock(mutex_);
    playLog_.clear();
}

int AudioDevice::BusyChannelCount() const {
    std::lock_guard lock(mutex_);
    return open_ ? Mix_Playing(-1) : 0;
}

int AudioDevice::AllocatedChannelCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(channels_.size());
}

int AudioDevice::NewGroupId() {
    std::lock_guard lock(mutex_);
    return ++nextGroup_;
}

void AudioDevice::RecordLocked(const std::string& clip, float volumeScale, float groupGain, int group, bool loop) {
    if (playLog_.size() >= kPlayLogLimit) playLog_.erase(playLog_.begin(), playLog_.begin() + kPlayLogLimit / 2);
    playLog_.push_back({clip, volumeScale, EffectiveLocked(volumeScale, groupGain), group, loop});
}

PlaybackTicket AudioDevice::Start(const AudioClip& clip, float volumeScale, float groupGain, int group,
                                  bool loop) {
    std::lock_guard lock(mutex_);
    volumeScale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    RecordLocked(clip.Name(), volumeScale, groupGain, group, loop);
    if (!open_ || clip.Empty()) return {};
    return StartLocked(clip, volumeScale, groupGain, group, loop, ++nextSerial_, false);
}

PlaybackTicket AudioDevice::Start(const std::string& clipName, float volumeScale, float groupGain, int group,
                                  bool loop) {
    if (!SoundBank::Knows(clipName)) return {};
    std::lock_guard lock(mutex_);
    volumeScale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    RecordLocked(clipName, volumeScale, groupGain, group, loop);
    if (!open_) return {};  // nobody hears it: no need to synthesise it
    if (const AudioClip* clip = SoundBank::GetIfMade(clipName)) {
        if (clip->Empty()) return {};
        return StartLocked(*clip, volumeScale, groupGain, group, loop, ++nextSerial_, false);
    }
#ifdef __EMSCRIPTEN__
    // No threads: a lane would make it in one piece a frame later, a stall in the middle of
    // play. It is made here instead, where it is first asked for (a song in the first frame of
    // the menu or a level, which is long anyway).
    if (const AudioClip* clip = SoundBank::Get(clipName)) {
        if (clip->Empty()) return {};
        return StartLocked(*clip, volumeScale, groupGain, group, loop, ++nextSerial_, false);
    }
    return {};
#endif
    // Not made yet: it plays a little late rather than holding up the frame.
    Waiting waiting{clipName, Channel{group, ++nextSerial_, volumeScale, groupGain, false, nullptr}, loop};
    waiting_.push_back(waiting);
    SoundBank::MakeInBackground(clipName, /*urgent=*/true);
    return {-1, waiting.channel.serial};
}

PlaybackTicket AudioDevice::StartLocked(const AudioClip& clip, float volumeScale, float groupGain, int group,
                                        bool loop, std::uint64_t serial, bool groupPaused) {
    const int ch = FreeChannelLocked();
    if (ch < 0) {
        if (!warnedFull_) LogLine("Audio: all ", channels_.size(), " channels busy; dropping ", clip.Name());
        warnedFull_ = true;
        return {};
    }
    Mix_Chunk* chunk = clip.Chunk();
    Channel& c = channels_[ch];
    c = Channel{group, serial, volumeScale, groupGain, groupPaused, chunk};
    // Under a global pause the new playback starts paused; it is silent until then.
    Mix_Volume(ch, SilentLocked() ? 0 : ToMixVolume(EffectiveLocked(volumeScale, groupGain)));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        LogLine("Audio: could not play ", clip.Name(), ": ", Mix_GetError());
        c = Channel{};
        return {};
    }
    if (SilentLocked() || groupPaused) {
        PauseChannel(ch);
        ApplyVolumeLocked(ch);
    }
    return {ch, c.serial};
}

void AudioDevice::ClipMade(const std::string& name, const AudioClip& clip) {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    std::vector<Waiting> due;
    std::erase_if(waiting_, [&](const Waiting& w) {
        if (w.clip != name) return false;
        due.push_back(w);
        return true;
    });
    for (const Waiting& w : due) {
        if (clip.Empty()) continue;
        const Channel& c = w.channel;
        StartLocked(clip, c.volumeScale, c.groupGain, c.group, w.loop, c.serial, c.groupPaused);
    }
}

int AudioDevice::ChannelOfLocked(PlaybackTicket ticket) const {
    if (!open_ || !ticket.Valid()) return -1;
    const int count = static_cast<int>(channels_.size());
    if (ticket.channel >= 0)
        return ticket.channel < count && channels_[ticket.channel].serial == ticket.serial ? ticket.channel : -1;
    for (int ch = 0; ch < count; ++ch)
        if (channels_[ch].serial == ticket.serial) return ch;
    return -1;
}

void AudioDevice::StopPlayback(PlaybackTicket ticket) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [&](const Waiting& w) { return ticket.Valid() && w.channel.serial == ticket.serial; });
    const int ch = ChannelOfLocked(ticket);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[ch] = Channel{};
}

bool AudioDevice::IsActive(PlaybackTicket ticket) const {
    std::lock_guard lock(mutex_);
    for (const Waiting& w : waiting_)
        if (ticket.Valid() && w.channel.serial == ticket.serial) return true;
    const int ch = ChannelOfLocked(ticket);
    return ch >= 0 && AliveLocked(ch);
}

void AudioDevice::PauseGroup(int group) {
    std::lock_guard lock(mutex_);
    for (Waiting& w : waiting_)
        if (w.channel.group == group) w.channel.groupPaused = true;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (channels_[ch].group != group || !AliveLocked(ch)) continue;
        channels_[ch].groupPaused = true;
        PauseChannel(ch);
    }
}

void AudioDevice::ResumeGroup(int group) {
    std::lock_guard lock(mutex_);
    for (Waiting& w : waiting_)
        if (w.channel.group == group) w.channel.groupPaused = false;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (channels_[ch].group != group || !AliveLocked(ch)) continue;
        channels_[ch].groupPaused = false;
        if (!SilentLocked()) Mix_Resume(ch);
    }
}

void AudioDevice::StopGroup(int group) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [group](const Waiting& w) { return w.channel.group == group; });
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (channels_[ch].group != group) continue;
        if (AliveLocked(ch)) Mix_HaltChannel(ch);
        channels_[ch] = Channel{};
    }
}

void AudioDevice::SetGroupGain(int group, float gain) {
    std::lock_guard lock(mutex_);
    gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    for (Waiting& w : waiting_)
        if (w.channel.group == group) w.channel.groupGain = gain;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (channels_[ch].group != group) continue;
        channels_[ch].groupGain = gain;
        ApplyVolumeLocked(ch);
    }
}

int AudioDevice::GroupPlaybackCount(int group, bool includePaused) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Waiting& w : waiting_)
        if (w.channel.group == group && (includePaused || !w.channel.groupPaused)) ++count;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        const Channel& c = channels_[ch];
        if (c.group == group && AliveLocked(ch) && (includePaused || !c.groupPaused)) ++count;
    }
    return count;
}

std::vector<float> AudioDevice::GroupEffectiveVolumes(int group) const {
    std::lock_guard lock(mutex_);
    std::vector<float> volumes;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (channels_[ch].group != group || !AliveLocked(ch)) continue;
        // Read back from the mixer: that is what is actually heard.
        volumes.push_back(static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME);
    }
    return volumes;
}

void AudioDevice::HaltChunk(const Mix_Chunk* chunk) {
    std::lock_guard lock(mutex_);
    if (!open_ || !chunk) return;
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) {
        if (Mix_GetChunk(ch) != chunk) continue;
        Mix_HaltChannel(ch);
        channels_[ch] = Channel{};
    }
}

bool AudioDevice::AliveLocked(int channel) const {
    if (!open_) return false;
    const Channel& c = channels_[channel];
    return c.group != 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == c.chunk;
}

int AudioDevice::FreeChannelLocked() {
    const int allocated = static_cast<int>(channels_.size());
    for (int ch = 0; ch < allocated; ++ch) {
        if (!Mix_Playing(ch)) return ch;
    }
    if (allocated >= kMaxChannels) return -1;
    const int grown = std::min(allocated * 2, kMaxChannels);
    Mix_AllocateChannels(grown);
    channels_.resize(grown);
    for (int ch = allocated; ch < grown; ++ch) Mix_Volume(ch, ToMixVolume(master_));
    return allocated;
}

float AudioDevice::EffectiveLocked(float volumeScale, float groupGain) const {
    return volumeScale * groupGain * master_;
}

void AudioDevice::ApplyVolumeLocked(int channel) {
    const Channel& c = channels_[channel];
    if (c.group == 0) return;
    Mix_Volume(channel, ToMixVolume(EffectiveLocked(c.volumeScale, c.groupGain)));
}

}  // namespace ct
