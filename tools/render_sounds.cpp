// Writes every sound effect and song of the game to WAV files, so they can be listened to
// and checked with audio tools. Prints each render's time, length, peak and RMS level.
//
//   render_sounds [OUTPUT_DIR]      (default: ./sounds; built as build/tools/render_sounds)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/sound/GameSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

namespace {

// After main has registered the sounds and made the output directory, it passes the name of each
// clip, then of each song, to Render. Render fetches the sound, prints its measurements and has
// WriteWav store it as 16-bit PCM, with PutLE laying out the numbers. A sound that fails is
// reported on stderr and the rest still run, but the exit code becomes 1.
void PutLE(std::ofstream& out, std::uint32_t value, int bytes) {
    // Lowest byte first, whatever the host's byte order: 0x1234 in 2 bytes goes out as 34 12.
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const ct::AudioClip& clip) {
    // Binary mode stops platforms that translate line ends from changing sample bytes that equal
    // 10.
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto& pcm = clip.Pcm();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const std::uint32_t rate = ct::AudioClip::kSampleRate;
    const std::uint32_t channels = ct::AudioClip::kChannels;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, so 1000 samples give 2036.
    PutLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, channels, 2);
    PutLE(out, rate, 4);
    PutLE(out, rate * channels * 2, 4);
    PutLE(out, channels * 2, 2);
    PutLE(out, 16, 2);
    out.write("data", 4);
    PutLE(out, dataBytes, 4);
    for (std::int16_t s : pcm) PutLE(out, static_cast<std::uint16_t>(s), 2);
    return static_cast<bool>(out);
}

bool Render(const std::filesystem::path& dir, const std::string& name, const ct::AudioClip* (*get)(const std::string&)) {
    auto start = std::chrono::steady_clock::now();
    // Only this call is timed, so measuring and writing the file do not count.
    const ct::AudioClip* clip = get(name);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!clip) {
        std::fprintf(stderr, "%s: not found\n", name.c_str());
        return false;
    }
    // The floor of 1 keeps log10 away from zero: a silent clip reads about -90.3 dBFS, a peak of
    // 16384 about -6.0.
    const double peakDb = 20.0 * std::log10(std::max(1, clip->PeakSample()) / 32767.0);
    const double rmsDb = 20.0 * std::log10(std::max(1e-6f, clip->Rms()));
    std::printf("%-18s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS  clipped %zu  rendered in %7.1f ms\n",
                name.c_str(), clip->DurationSeconds(), peakDb, rmsDb, clip->ClippedSampleCount(), ms);
    const auto path = dir / (name + ".wav");
    if (!WriteWav(path, *clip)) {
        std::fprintf(stderr, "%s: could not write\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ct::RegisterGameSounds();
    const std::filesystem::path dir = argc > 1 ? argv[1] : "sounds";
    std::error_code error;
    // With an error code this does not throw, and a directory that already exists is no error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const std::string& name : ct::SoundBank::ClipNames()) {
        // &= does not short-circuit, so Render still runs after an earlier failure.
        ok &= Render(dir, name, [](const std::string& n) { return ct::SoundBank::Get(n); });
    }
    for (const std::string& name : ct::SoundBank::SongNames()) {
        ok &= Render(dir, name, [](const std::string& n) { return ct::SoundBank::Get(n); });
    }
    return ok ? 0 : 1;
}
