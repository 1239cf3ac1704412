// The game's sound synthesiser. The repository holds no recorded audio: every effect and both
// music loops are rendered here at build time and written as WAV files.
//
// Formats: effects are 16-bit PCM mono at 44100 Hz. The two music loops are 16-bit PCM mono at
// 22050 Hz, which keeps each of them near 700 KB; their content stays well below 11 kHz.
//
// Output is deterministic: noise comes from fixed-seed generators, and nothing depends on the
// clock, the machine or the order clips are rendered in.
//
// Music loops are rendered into loop tracks (see Track): whatever sounds past the end of the loop
// is mixed back into its start, so a track repeated end to end is the same signal as if the song
// simply went on, and the seam does not click.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace synth {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 22050;

// ---------------------------------------------------------------------------------------------
// Building blocks

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// White noise from a 32-bit xorshift generator, values in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    float Next();

private:
    std::uint32_t state_;
};

// One oscillator. Square and saw are band-limited (polyBLEP) so high notes do not alias harshly.
// The phase starts at 0; a sine and a triangle therefore start at 0 and rise.
class Oscillator {
public:
    Oscillator(Wave wave, int rate, double duty = 0.5, std::uint32_t seed = 1);
    // The current value, then advances the phase by one sample at `freq` Hz.
    float Next(double freq);

private:
    Wave wave_;
    double rate_;
    double duty_;
    double phase_ = 0.0;
    Noise noise_;
};

// Attack, decay, sustain, release. Attack is a straight rise from silence; decay and release are
// quadratic curves that arrive at their target with zero slope, so a note fades out smoothly.
struct Envelope {
    double attack = 0.005;  // seconds from silence to full level
    double decay = 0.05;    // seconds from full level down to the sustain level
    double sustain = 0.7;   // level held while the note is down, 0..1
    double release = 0.05;  // seconds from the level at note-off down to silence

    // The level `t` seconds after note-on for a note held `gate` seconds: 0 before the note and
    // from gate + release on.
    double Level(double t, double gate) const;
};

// One voice of one note.
struct Tone {
    Wave wave = Wave::Sine;
    double freq = 440.0;      // Hz at note-on
    double freqEnd = 0.0;     // when > 0, the pitch glides exponentially to this by note-off
    double duty = 0.5;        // square only: the fraction of the cycle spent high
    double vibratoHz = 0.0;   // pitch wobble rate
    double vibratoCents = 0;  // pitch wobble depth
    double lowpassHz = 0.0;   // one-pole low-pass on the voice, 0 for none
    double highpassHz = 0.0;  // one-pole high-pass on the voice, 0 for none
    Envelope env;
    float gain = 1.0f;
    std::uint32_t seed = 1;  // noise seed
};

// A mono track of float samples at a fixed rate. A one-shot track grows to fit whatever is added
// to it. A loop track has a fixed length, and whatever is added past its end wraps around to its
// start.
class Track {
public:
    static Track OneShot(int rate);
    static Track Loop(int rate, std::size_t length);

    int Rate() const { return rate_; }
    bool Looping() const { return looping_; }
    std::size_t Size() const { return samples_.size(); }
    const std::vector<float>& Samples() const { return samples_; }
    std::vector<float>& Samples() { return samples_; }

    // Mixes `value` into sample `index` (wrapped on a loop track, grown on a one-shot track).
    void Add(std::size_t index, float value);

private:
    Track(int rate, bool looping, std::size_t length);
    int rate_;
    bool looping_;
    std::vector<float> samples_;
};

// The sample index nearest to `seconds`.
std::size_t ToIndex(double seconds, int rate);

// Equal-tempered frequency of a MIDI note number (69 is A4 at 440 Hz, 60 is middle C).
double MidiToHz(double note);

// Mixes one note into `track`: it starts at `start` seconds, is held for `gate` seconds and then
// released over tone.env.release.
void AddTone(Track& track, double start, double gate, const Tone& tone);

// Mixes `src` into `dst` from `at` seconds on, scaled by `gain`. Both must share a rate.
void Mix(Track& dst, const Track& src, double at, float gain);

// Short linear fades at both ends of a one-shot track, so it starts and ends in silence.
void FadeEdges(Track& track, double fadeIn, double fadeOut);

float Peak(const Track& track);

// Scales the track so its largest magnitude is `targetPeak` (a silent track stays silent).
void Normalize(Track& track, float targetPeak);

// Float samples in [-1, 1] to 16-bit PCM, rounded and clamped.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

// ---------------------------------------------------------------------------------------------
// WAV files

// A complete RIFF/WAVE file: 44-byte header, 16-bit PCM, one channel, little-endian.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int rate);

// Writes `bytes` to a temporary file next to `path`, then renames it over `path`, so a reader
// never sees a half-written file. Throws std::runtime_error naming the file on failure.
void WriteFileAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// ---------------------------------------------------------------------------------------------
// The game's clips

// Effects, all at kEffectRate.
std::vector<std::int16_t> ButtonEffect();       // a short soft tick
std::vector<std::int16_t> StageSelectEffect();  // a rising two-note blip
std::vector<std::int16_t> WinEffect();          // a bright major chime: a right answer
std::vector<std::int16_t> LoseEffect();         // a low buzzy falling tone: a wrong answer
std::vector<std::int16_t> CoinEffect();         // a two-note coin ping
std::vector<std::int16_t> WordSelectEffect();   // a short high pop: a tile picked
std::vector<std::int16_t> WordRemoveEffect();   // a short low pop: a tile taken back
std::vector<std::int16_t> StageClearEffect();   // a brass fanfare
std::vector<std::int16_t> LevelUpEffect();      // a rising arpeggio into a held chord

// The shape of a music loop: a whole number of bars whose length is a whole number of samples.
struct MusicLayout {
    int bpm;
    int beatsPerBar;
    int bars;
};
inline constexpr MusicLayout kMainMusicLayout{90, 3, 8};   // a relaxed waltz, 16 s
inline constexpr MusicLayout kGameMusicLayout{120, 4, 8};  // a livelier march, 16 s

// The number of samples of one pass of a loop at `rate`.
std::size_t LoopLength(const MusicLayout& layout, int rate);

// Music loops, both at kMusicRate.
std::vector<std::int16_t> MainMusic();
std::vector<std::int16_t> GameMusic();

struct ClipInfo {
    std::string_view file;  // file name in the output folder
    int rate;
    std::vector<std::int16_t> (*render)();
};

// The nine effects in the game's effect order (button first, levelup last).
std::span<const ClipInfo> EffectClips();
// The two music tracks in the game's music order (main menu, then game).
std::span<const ClipInfo> MusicClips();

// Renders every clip and writes it into `dir`, creating the folder if needed. Each file is written
// atomically. Throws std::runtime_error with a one-line reason on failure.
void WriteClips(const std::filesystem::path& dir);

}  // namespace synth
