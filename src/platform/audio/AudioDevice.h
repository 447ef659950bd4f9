#pragma once
// The one sound output of the process: SDL audio with SDL2_mixer channels behind it.
// Opening never fails the game: without a sound device it falls back to SDL's dummy
// driver, and without that it stays silent, where every call still works and plays nothing.
// Sound sources (AudioVoiceGroup) start their playbacks here; the device remembers which
// mixer channel belongs to which source so a source can pause, resume and stop its own.
//
// All calls may come from any thread (one mutex); the mixer's own thread never calls back
// into this class.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace ct {

class AudioClip;

// One accepted play request, kept so tests can tell what was played even without a device.
struct AudioPlayRecord {
    std::string clip;
    float volume = 1;           // the volume scale the caller asked for
    float effectiveVolume = 1;  // after the source volume and the master volume
    int group = 0;              // the sound source's id
    bool loop = false;
};

// A playback handed to a source: the channel and which use of that channel it was,
// because channels are reused as soon as a sound ends. A playback whose clip is still being
// synthesised has no channel yet (-1); its serial finds it once it has one.
struct PlaybackTicket {
    int channel = -1;
    std::uint64_t serial = 0;
    bool Valid() const { return serial != 0; }
};

class AudioDevice {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kStartChannels = 64;
    static constexpr int kMaxChannels = 256;

    static AudioDevice& Instance();

    // Opens the mixer. Headless runs go straight to the dummy driver; otherwise the default
    // driver is tried first. Returns true when a mixer runs, false when the device stays silent.
    bool Open(bool headless);
    // The same with an explicit list of drivers to try in order ("" = SDL's own choice).
    bool OpenWithDrivers(const std::vector<std::string>& drivers);
    void Close();
    bool IsOpen() const;
    // The SDL driver in use, "" while silent.
    std::string DriverName() const;

    // Global volume 0..1 over every channel and the music.
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    // Global pause of everything that plays; playbacks started meanwhile begin paused.
    void SetPaused(bool paused);
    bool IsPaused() const;
    // The same pause, held by the platform rather than the game (the window went to the
    // background, an ad covers the game): sound plays only when neither holds it.
    void SetSuspended(bool suspended);
    bool IsSuspended() const;

#ifdef __EMSCRIPTEN__
    // The page's sound output (its AudioContext) stops or goes on as a whole, beneath the
    // pauses above: for a page out of sight, which runs no frames. The mixer stands still meanwhile.
    void SuspendPageOutput(bool suspended);
#endif

    std::vector<AudioPlayRecord> PlayLog() const;
    void ClearPlayLog();
    // Mixer channels currently playing (paused ones included).
    int BusyChannelCount() const;
    int AllocatedChannelCount() const;

    // --- for sound sources ---
    int NewGroupId();
    // Records the request and, with a mixer open, starts it on a free channel.
    PlaybackTicket Start(const AudioClip& clip, float volumeScale, float groupGain, int group, bool loop);
    // The same for a clip of the sound bank by name (unknown names play nothing and are not
    // recorded). Without a mixer nothing is synthesised; a clip not made yet is synthesised on
    // the sound lane, first in line, and its playback starts when it is ready.
    PlaybackTicket Start(const std::string& clipName, float volumeScale, float groupGain, int group, bool loop);
    void StopPlayback(PlaybackTicket ticket);
    bool IsActive(PlaybackTicket ticket) const;
    void PauseGroup(int group);
    void ResumeGroup(int group);
    void StopGroup(int group);
    // The source's share of the volume: its volume, or 0 while it is switched off.
    void SetGroupGain(int group, float gain);
    int GroupPlaybackCount(int group, bool includePaused) const;
    // The volume each running playback of the source is mixed at, 0..1.
    std::vector<float> GroupEffectiveVolumes(int group) const;
    // Stops every channel that plays this chunk (its clip is going away).
    void HaltChunk(const Mix_Chunk* chunk);

private:
    struct Channel {
        int group = 0;
        std::uint64_t serial = 0;
        float volumeScale = 1;
        float groupGain = 1;
        bool groupPaused = false;
        const Mix_Chunk* chunk = nullptr;
    };
    // A playback waiting for its clip to be synthesised.
    struct Waiting {
        std::string clip;
        Channel channel;
        bool loop = false;
    };

    AudioDevice() = default;
    void RecordLocked(const std::string& clip, float volumeScale, float groupGain, int group, bool loop);
    PlaybackTicket StartLocked(const AudioClip& clip, float volumeScale, float groupGain, int group, bool loop,
                               std::uint64_t serial, bool groupPaused);
    // The channel of a ticket's playback, -1 when it has none (over, or still waiting).
    int ChannelOfLocked(PlaybackTicket ticket) const;
    void ClipMade(const std::string& name, const AudioClip& clip);
    bool TryOpenLocked(const std::string& driver);
#ifdef __EMSCRIPTEN__
    static void StartPageOutputAtFirstTouch();
#endif
    bool AliveLocked(int channel) const;
    int FreeChannelLocked();
    float EffectiveLocked(float volumeScale, float groupGain) const;
    void ApplyVolumeLocked(int channel);
    bool SilentLocked() const { return paused_ || suspended_; }
    // The game's pause or the platform's: sets one and silences or resumes on a change.
    void SetSilence(bool AudioDevice::*holder, bool on);
    void ApplyPauseLocked(bool wasSilent);

    mutable std::mutex mutex_;
    bool open_ = false;
    bool paused_ = false;
    bool suspended_ = false;
    float master_ = 1;
    std::string driver_;
    std::vector<Channel> channels_;
    std::vector<Waiting> waiting_;
    std::uint64_t nextSerial_ = 0;
    int nextGroup_ = 0;
    bool warnedFull_ = false;
    std::vector<AudioPlayRecord> playLog_;
};

}  // namespace ct
