// The synthesiser is listened to through its waveforms: durations, loudness, the pitches found in
// the signal, the loop seam, and the bytes of the WAV files.
#include "synth.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Samples = std::vector<std::int16_t>;

// The largest value ToPcm16 writes. It scales both signs by the same number, so this is the limit
// downwards too, and the loudness bounds below are fractions of it.
constexpr double kFullScale = 32767.0;

double Seconds(const Samples& s, int rate) { return static_cast<double>(s.size()) / rate; }

// The result is 0 for an empty clip. Widening to int before taking the magnitude leaves room for
// 32768, which 16 bits cannot hold.
int PeakOf(const Samples& s) {
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Power at `hz` in samples [begin, end), Hann-windowed (Goertzel).
double PowerAt(const Samples& s, std::size_t begin, std::size_t end, int rate, double hz) {
    // The angle the wave turns through from one sample to the next; the whole filter is tuned by
    // this one number.
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double coeff = 2.0 * std::cos(w);
    const double n = static_cast<double>(end - begin);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        // The window falls to zero at the edges of the range. Without it the cut ends would smear
        // a strong tone over distant frequencies and could hide a weaker one.
        const double hann =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i - begin) / n);
        // A resonator tuned to `hz`: each output depends on the windowed sample and the two
        // outputs before it, so only s1 and s2 need to be kept.
        const double s0 = s[i] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude, whatever the phase of the tone. It is not divided by the length, so
    // only results from ranges of equal length can be compared.
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The strongest frequency between 60 Hz and 5 kHz in samples [begin, end), on a grid of 1 % steps.
// Power is summed over frames of at most 45 ms, so the grid stays finer than what one frame can
// tell apart however long the stretch is.
double DominantHz(const Samples& s, int rate, std::size_t begin, std::size_t end) {
    // A range shorter than 45 ms is taken as one frame, which is what happens to the 40 ms frames
    // of PitchSteps. The range must hold at least one sample, because the frame is also the stride
    // of the loop below. What is left after the last whole frame is not heard.
    const std::size_t frame = std::min(static_cast<std::size_t>(0.045 * rate), end - begin);
    double best = 0.0, bestHz = 0.0;
    // Steps by a ratio keep the error the same in relative terms: 445 candidates, 0.6 Hz apart at
    // 60 Hz and about 40 Hz apart at 4 kHz.
    for (double hz = 60.0; hz < 5000.0; hz *= 1.01) {
        double p = 0.0;
        for (std::size_t b = begin; b + frame <= end; b += frame) {
            p += PowerAt(s, b, b + frame, rate, hz);
        }
        // Only a stronger candidate replaces the best, so equal ones leave the lower frequency and
        // pure silence returns 0.
        if (p > best) {
            best = p;
            bestHz = hz;
        }
    }
    return bestHz;
}

double DominantHz(const Samples& s, int rate) { return DominantHz(s, rate, 0, s.size()); }

// The pitches heard one after the other: the dominant frequency of each loud 40 ms frame, with
// neighbouring frames within 4 % of each other taken as one note.
std::vector<double> PitchSteps(const Samples& s, int rate) {
    // Short enough to separate quick notes, at the price of a coarse pitch for each. A remainder
    // shorter than one frame is ignored.
    const std::size_t frame = static_cast<std::size_t>(0.04 * rate);
    std::vector<double> rms;
    for (std::size_t b = 0; b + frame <= s.size(); b += frame) {
        double sum = 0.0;
        for (std::size_t i = b; i < b + frame; ++i) sum += static_cast<double>(s[i]) * s[i];
        rms.push_back(std::sqrt(sum / static_cast<double>(frame)));
    }
    // The clip must last at least one frame, or there would be no largest element to read.
    const double loudest = *std::max_element(rms.begin(), rms.end());
    std::vector<double> steps;
    for (std::size_t f = 0; f < rms.size(); ++f) {
        // Frames below a fifth of the loudest are releases and fading tails, whose pitch would add
        // steps nobody hears as notes.
        if (rms[f] < 0.2 * loudest) continue;
        const double hz = DominantHz(s, rate, f * frame, (f + 1) * frame);
        // The comparison is with the pitch that opened the current note, not with the frame
        // before. A slow glide therefore counts as a new step once it has drifted far enough: from
        // 220 Hz, above 228.8 or below 211.2.
        if (steps.empty() || std::fabs(hz / steps.back() - 1.0) > 0.04) steps.push_back(hz);
    }
    return steps;
}

// Rounds to whole hertz; the text only serves the failure messages.
std::string Join(const std::vector<double>& v) {
    std::string out;
    for (double x : v) out += std::to_string(static_cast<int>(std::lround(x))) + " ";
    return out;
}

// Takes its own copy because nth_element reorders the values. The position is cut down to a whole
// number: of 200 values, q = 0.99 gives 197.01 and picks index 197. The vector must not be empty.
double Percentile(std::vector<double> v, double q) {
    const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<std::size_t>(k)];
}

// The bytes are stored lowest first. The top one is made unsigned before the shift, since as an
// int it could reach the sign bit. No bounds are checked here; ExpectWavHeader makes sure of 44
// bytes before it reads.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// A file that cannot be opened comes back empty, which then fails the length check of
// ExpectWavHeader. Binary mode keeps the bytes as they are on disk.
std::vector<std::uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checks a whole WAV file: a 44-byte header describing mono 16-bit PCM at `rate`, and sizes that
// agree with each other and with the file.
void ExpectWavHeader(const std::vector<std::uint8_t>& b, int rate) {
    // A failure here leaves only this function, not the calling test, but it does prevent reads
    // beyond a short file.
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // RIFF counts what follows its own tag and size field, so the first 8 bytes are left out: a
    // file of 50 bytes says 42.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);  // PCM
    EXPECT_EQ(U16(b, 22), 1u);  // mono
    EXPECT_EQ(U32(b, 24), static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes per sample, so 44100 for a rate of 22050.
    EXPECT_EQ(U32(b, 28), static_cast<std::uint32_t>(rate) * 2);
    // Bytes per sample over all channels, then bits per sample; the two must agree, 2 * 8 = 16.
    EXPECT_EQ(U16(b, 32), 2u);
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(U32(b, 40), b.size() - 44);
}

// Gives each test an empty folder of its own and deletes it afterwards. Both groups of file tests
// below are aliases of this one fixture.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side apart, and the counter does the
        // same for tests within one process.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("synth_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // An earlier run that was killed may have left a folder of the same name, since process
        // ids are used again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Sorted, because a folder is listed in no fixed order. Everything directly inside is named, so a
// leftover temporary file would make the comparison with ExpectedFileNames fail.
std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The begin and end come from separate calls, which works because each call returns a view of the
// same table.
std::vector<synth::ClipInfo> AllClips() {
    std::vector<synth::ClipInfo> clips(synth::EffectClips().begin(), synth::EffectClips().end());
    clips.insert(clips.end(), synth::MusicClips().begin(), synth::MusicClips().end());
    return clips;
}

std::vector<std::string> ExpectedFileNames() {
    std::vector<std::string> names;
    for (const auto& c : AllClips()) names.emplace_back(c.file);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building blocks

TEST(Envelope, StartsAndEndsSilentWithoutJumps) {
    // `gate` is the time the note is held. The second envelope is let go 0.098 s into a decay of
    // 0.2 s, at a level of 0.51 * 0.51 = 0.26, and the third a quarter of the way up its attack,
    // so each release must start from wherever the level was.
    const struct {
        synth::Envelope env;
        double gate;
    } cases[] = {
        {{.attack = 0.01, .decay = 0.05, .sustain = 0.6, .release = 0.1}, 0.3},
        {{.attack = 0.002, .decay = 0.2, .sustain = 0.0, .release = 0.02}, 0.1},  // cut mid-decay
        {{.attack = 0.2, .decay = 0.1, .sustain = 0.5, .release = 0.05}, 0.05},   // cut mid-attack
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("attack " + std::to_string(c.env.attack) + ", gate " + std::to_string(c.gate));
        EXPECT_EQ(c.env.Level(0.0, c.gate), 0.0);
        EXPECT_EQ(c.env.Level(c.gate + c.env.release, c.gate), 0.0);
        EXPECT_EQ(c.env.Level(c.gate + c.env.release + 1.0, c.gate), 0.0);
        // A note let go during its attack never reaches full level, so the third case is left out
        // here.
        if (c.env.attack < c.gate) {
            EXPECT_DOUBLE_EQ(c.env.Level(c.env.attack, c.gate), 1.0);
        }
        // Sampled finely, the level never leaves [0, 1] and never steps.
        const double dt = 1e-5;
        // The steepest slope is the attack of 0.002 s, which climbs 0.005 per sample at this
        // spacing. That is half of the step allowed, while a real jump would be far above it.
        double previous = 0.0;
        // Runs a little past the release, so a step at the very end would be seen as well.
        for (double t = 0.0; t < c.gate + c.env.release + 0.01; t += dt) {
            const double level = c.env.Level(t, c.gate);
            ASSERT_GE(level, 0.0) << "at " << t;
            ASSERT_LE(level, 1.0) << "at " << t;
            ASSERT_LT(std::fabs(level - previous), 0.01) << "step at " << t;
            previous = level;
        }
    }
}

TEST(Oscillator, EachWaveSitsAtItsPitchWithoutOffset) {
    const struct {
        synth::Wave wave;
        double duty;
    } cases[] = {
        {synth::Wave::Sine, 0.5},   {synth::Wave::Triangle, 0.5}, {synth::Wave::Saw, 0.5},
        {synth::Wave::Square, 0.5}, {synth::Wave::Square, 0.25},
    };
    const int rate = synth::kEffectRate;
    for (const auto& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(static_cast<int>(c.wave)) + " duty " +
                     std::to_string(c.duty));
        synth::Oscillator osc(c.wave, rate, c.duty);
        std::vector<float> v;
        double sum = 0.0;
        // One second at 441 Hz holds a whole number of periods, so the sum covers complete cycles
        // and its mean is the offset itself.
        for (int i = 0; i < rate; ++i) {
            v.push_back(osc.Next(441.0));
            sum += v.back();
        }
        const Samples pcm = synth::ToPcm16(v);
        EXPECT_NEAR(DominantHz(pcm, rate), 441.0, 441.0 * 0.01);
        EXPECT_NEAR(sum / rate, 0.0, 0.01);  // a DC offset would thump at every note
        // Leaves a little room above 1, which ToPcm16 would clamp.
        for (float x : v) ASSERT_LE(std::fabs(x), 1.1f);
    }
}

TEST(Noise, IsRepeatableFromItsSeedAndStaysInRange) {
    synth::Noise a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        // Once a difference has been found the || no longer draws from `c`; one unequal value is
        // enough to show that the seed matters.
        differs = differs || x != c.Next();
    }
    EXPECT_TRUE(differs);
}

TEST(Track, LoopWrapsWhatRunsPastItsEndIntoItsStart) {
    const int rate = 8000;
    const std::size_t length = 800;
    const synth::Tone tone{.wave = synth::Wave::Triangle,
                           .freq = 330,
                           .env = {.attack = 0.01, .decay = 0.02, .sustain = 0.7, .release = 0.03}};
    // The same tone goes into a loop of 0.1 s and into a track that simply grows; the second
    // serves as the model for the first.
    synth::Track loop = synth::Track::Loop(rate, length);
    synth::Track straight = synth::Track::OneShot(rate);
    synth::AddTone(loop, 0.07, 0.1, tone);  // from sample 560 to 1600: it crosses the end
    synth::AddTone(straight, 0.07, 0.1, tone);
    ASSERT_EQ(loop.Size(), length);
    // The tone ends at 560 + 1040 = 1600 samples, the gate and the release together, so a full 800
    // of them lie beyond the loop's end.
    ASSERT_GT(straight.Size(), length + 400);

    std::vector<float> folded(length, 0.0f);
    // Lays the straight version over itself in lengths of the loop: samples 800 to 1599 land on 0
    // to 799, and from 560 on two parts of the tone add up.
    for (std::size_t i = 0; i < straight.Size(); ++i) folded[i % length] += straight.Samples()[i];
    for (std::size_t i = 0; i < length; ++i) ASSERT_FLOAT_EQ(loop.Samples()[i], folded[i]) << i;
    // The tail really did land at the start.
    EXPECT_GT(*std::max_element(loop.Samples().begin(), loop.Samples().begin() + 400), 0.3f);

    // Mixing a finished one-shot into a loop wraps the same way.
    synth::Track mixed = synth::Track::Loop(rate, length);
    synth::Mix(mixed, straight, 0.0, 0.5f);
    for (std::size_t i = 0; i < length; ++i) {
        ASSERT_FLOAT_EQ(mixed.Samples()[i], 0.5f * folded[i]) << i;
    }
}

TEST(Pcm, RoundsAndClampsToSixteenBits) {
    // 0.5 * 32767 = 16383.5 rounds away from zero to 16384. Values beyond the range stop at the
    // limit instead of wrapping round to the other sign.
    const Samples pcm = synth::ToPcm16({0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f});
    EXPECT_EQ(pcm, (Samples{0, 32767, -32767, 16384, 32767, -32767}));
}

TEST(Wav, HeaderAndLittleEndianData) {
    // The three samples show the byte order and the sign: 0x1234 is stored as 34 12, and -2, which
    // is 0xFFFE, as FE FF.
    const std::vector<std::uint8_t> b = synth::EncodeWav({1, -2, 0x1234}, 22050);
    ASSERT_EQ(b.size(), 44u + 6u);
    ExpectWavHeader(b, 22050);
    EXPECT_EQ(U32(b, 40), 6u);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 44, b.end()),
              (std::vector<std::uint8_t>{0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12}));
}

// ---------------------------------------------------------------------------------------------
// The effects

TEST(Effects, LastAsLongAsTheirMoment) {
    // The bounds leave room for tuning a sound. The coin, for example, ends at 0.07 + 0.4 + 0.02 =
    // 0.49 s, inside 0.3 to 0.8.
    const struct {
        const char* name;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"effect_button.wav", 0.02, 0.1},      {"effect_stageselect.wav", 0.12, 0.4},
        {"effect_win.wav", 0.4, 0.7},          {"effect_lose.wav", 0.4, 0.7},
        {"effect_coin.wav", 0.3, 0.8},         {"effect_word_select.wav", 0.03, 0.15},
        {"effect_word_remove.wav", 0.05, 0.2}, {"effect_stageclear.wav", 1.5, 2.0},
        {"effect_levelup.wav", 1.5, 2.0},
    };
    const auto clips = synth::EffectClips();
    // Must hold before the loop, which walks both tables with one index.
    ASSERT_EQ(clips.size(), std::size(cases));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(clips[i].file, cases[i].name);  // the table follows the game's effect order
        EXPECT_EQ(clips[i].rate, synth::kEffectRate);
        const double seconds = Seconds(clips[i].render(), clips[i].rate);
        EXPECT_GE(seconds, cases[i].minSeconds);
        EXPECT_LE(seconds, cases[i].maxSeconds);
    }
}

TEST(Effects, AreAudibleUnclippedAndStartAndEndInSilence) {
    for (const auto& clip : synth::EffectClips()) {
        SCOPED_TRACE(std::string(clip.file));
        const Samples s = clip.render();
        ASSERT_FALSE(s.empty());
        // The upper bound keeps a margin below clipping, and the lower one catches a clip that has
        // become nearly silent.
        EXPECT_LT(PeakOf(s), 0.95 * kFullScale);
        EXPECT_GT(PeakOf(s), 0.3 * kFullScale);
        // A clip that began or ended away from zero would make a click when the player starts or
        // stops it.
        EXPECT_LT(std::abs(s.front()), 0.01 * kFullScale);
        EXPECT_LT(std::abs(s.back()), 0.01 * kFullScale);
        // A click is a jump between neighbouring samples far beyond the waveform's own motion.
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_LT(largestStep, 0.6 * kFullScale);
    }
}

TEST(Effects, PitchMovesTheWayTheMomentAsks) {
    enum class Shape { Rising, Falling };
    const struct {
        const char* name;
        std::vector<std::int16_t> (*render)();
        // How many distinct pitches PitchSteps may hear. An upper bound of 100 leaves the count
        // open, as for a glide that passes through many.
        std::size_t minSteps, maxSteps;
        Shape shape;
    } cases[] = {
        {"coin: two notes, up", synth::CoinEffect, 2, 2, Shape::Rising},
        {"stageselect: two notes, up", synth::StageSelectEffect, 2, 2, Shape::Rising},
        {"levelup: a climbing arpeggio", synth::LevelUpEffect, 4, 100, Shape::Rising},
        {"lose: sinking", synth::LoseEffect, 2, 100, Shape::Falling},
    };
    for (const auto& c : cases) {
        const std::vector<double> steps = PitchSteps(c.render(), synth::kEffectRate);
        SCOPED_TRACE(std::string(c.name) + ", heard " + Join(steps));
        ASSERT_GE(steps.size(), c.minSteps);
        ASSERT_LE(steps.size(), c.maxSteps);
        if (c.shape == Shape::Rising) {
            // Only the first four pitches must climb, since the arpeggio then runs into a chord
            // whose strongest note may be any of its voices. Ten percent lies between one semitone
            // (6 %) and two (12 %).
            for (std::size_t i = 1; i < std::min<std::size_t>(steps.size(), 4); ++i) {
                EXPECT_GT(steps[i], steps[i - 1] * 1.1) << "step " << i;
            }
        } else {
            // The slide goes from 220 to 130 Hz, a ratio of about 1.7, so 1.3 leaves room for a
            // quiet start or end that is not heard.
            EXPECT_LT(steps.back(), steps.front() / 1.3);
        }
    }
}

TEST(Effects, BrightOnesSitAboveDullOnes) {
    const struct {
        const char* name;
        std::vector<std::int16_t> (*higher)();
        std::vector<std::int16_t> (*lower)();
    } cases[] = {
        {"win over lose", synth::WinEffect, synth::LoseEffect},
        {"word_select over word_remove", synth::WordSelectEffect, synth::WordRemoveEffect},
    };
    for (const auto& c : cases) {
        const double high = DominantHz(c.higher(), synth::kEffectRate);
        const double low = DominantHz(c.lower(), synth::kEffectRate);
        SCOPED_TRACE(std::string(c.name) + ": " + std::to_string(high) + " Hz vs " +
                     std::to_string(low) + " Hz");
        // A ratio of 1.5 is a musical fifth, well beyond the 1 % grid of the measurement.
        EXPECT_GT(high, 1.5 * low);
    }
    EXPECT_LT(DominantHz(synth::LoseEffect(), synth::kEffectRate), 300.0);  // low
    EXPECT_GT(DominantHz(synth::WinEffect(), synth::kEffectRate), 800.0);   // bright
}

// ---------------------------------------------------------------------------------------------
// The music

TEST(Music, LoopsAreWholeBarsAndLoopWithoutAClick) {
    // In the same order as the music table, since one index serves both below.
    const synth::MusicLayout layouts[] = {synth::kMainMusicLayout, synth::kGameMusicLayout};
    const auto clips = synth::MusicClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].file, "bgm_main.wav");
    EXPECT_EQ(clips[1].file, "bgm_game.wav");
    EXPECT_GT(synth::kGameMusicLayout.bpm, synth::kMainMusicLayout.bpm);  // game is livelier

    for (std::size_t m = 0; m < clips.size(); ++m) {
        SCOPED_TRACE(std::string(clips[m].file));
        const synth::MusicLayout& layout = layouts[m];
        const Samples s = clips[m].render();
        EXPECT_EQ(clips[m].rate, synth::kMusicRate);
        // Exactly bars * beats at the tempo, with nothing left over.
        EXPECT_EQ(static_cast<long long>(s.size()) * layout.bpm,
                  60LL * clips[m].rate * layout.bars * layout.beatsPerBar);
        EXPECT_EQ(s.size(), synth::LoopLength(layout, clips[m].rate));
        EXPECT_GE(Seconds(s, clips[m].rate), 14.0);
        EXPECT_LE(Seconds(s, clips[m].rate), 18.0);
        EXPECT_LT(PeakOf(s), 0.95 * kFullScale);

        // Played end to end, the step and the bend from the last sample into the first must be
        // no larger than what the music does between ordinary neighbouring samples.
        const std::size_t n = s.size();
        std::vector<double> steps, bends;
        // Gathers the ordinary first and second differences from inside the loop. The ones across
        // the seam are not among them, so they cannot raise their own limit.
        for (std::size_t i = 1; i + 1 < n; ++i) {
            steps.push_back(std::fabs(s[i + 1] - s[i]));
            bends.push_back(std::fabs(s[i + 1] - 2.0 * s[i] + s[i - 1]));
        }
        // The 99th percentile rather than the largest value, so that a single harsh jump elsewhere
        // does not excuse one at the seam.
        const double usualStep = Percentile(steps, 0.99);
        const double usualBend = Percentile(bends, 0.99);
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), usualStep);
        // A fixed limit as well, because noisy music could make the usual step large.
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), 0.05 * kFullScale);
        // The second difference centred on the last sample, then on the first: these are the two
        // bends that reach across the seam.
        EXPECT_LE(std::fabs(s[0] - 2.0 * s[n - 1] + s[n - 2]), usualBend);
        EXPECT_LE(std::fabs(s[1] - 2.0 * s[0] + s[n - 1]), usualBend);

        // Something is always playing: no quarter second falls silent.
        const std::size_t window = static_cast<std::size_t>(0.25 * clips[m].rate);
        for (std::size_t b = 0; b + window <= n; b += window) {
            double sum = 0.0;
            for (std::size_t i = b; i < b + window; ++i) sum += static_cast<double>(s[i]) * s[i];
            ASSERT_GT(std::sqrt(sum / static_cast<double>(window)), 0.01 * kFullScale)
                << "quiet at " << static_cast<double>(b) / clips[m].rate << " s";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(Clips, RenderTheSameSamplesEveryTime) {
    // Noise comes from fixed seeds and each render starts afresh, so two calls must agree to the
    // last sample.
    for (const auto& clip : AllClips()) EXPECT_EQ(clip.render(), clip.render()) << clip.file;
}

using WriteClipsTest = TempDir;

TEST_F(WriteClipsTest, WritesEveryClipIntoANewFolderReplacingOldFiles) {
    const fs::path out = dir_ / "generated" / "Audio";
    fs::create_directories(out);
    { std::ofstream(out / "effect_win.wav") << "stale"; }

    synth::WriteClips(out);
    EXPECT_EQ(FileNames(out), ExpectedFileNames());  // and no temporary files left behind
    for (const auto& clip : AllClips()) {
        SCOPED_TRACE(std::string(clip.file));
        const std::vector<std::uint8_t> bytes = ReadFile(out / clip.file);
        ExpectWavHeader(bytes, clip.rate);
        // Rendering again gives the same samples, so the file can be compared byte for byte; a
        // remainder of the stale file would show here.
        EXPECT_EQ(bytes, synth::EncodeWav(clip.render(), clip.rate));
    }

    const fs::path fresh = dir_ / "a" / "b";  // a folder that does not exist yet
    synth::WriteClips(fresh);
    EXPECT_EQ(FileNames(fresh), ExpectedFileNames());
}

TEST_F(WriteClipsTest, FailsNamingTheFolderItCannotUse) {
    // A plain file stands where a parent folder would have to be, so the folder below it cannot be
    // made.
    const fs::path blocker = dir_ / "not_a_folder";
    { std::ofstream(blocker) << "x"; }
    try {
        synth::WriteClips(blocker / "Audio");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((blocker / "Audio").string()), std::string::npos)
            << e.what();
    }
}

// ---------------------------------------------------------------------------------------------
// The command line

namespace {

// An exit code of -1 means the program did not end by itself, for instance because a signal
// stopped it. The output holds both of its streams.
struct RunResult {
    int exitCode;
    std::string output;
};

// A path as one shell word.
std::string Quote(const std::string& path) {
    // Between single quotes the shell takes everything literally except a single quote, so the
    // path must not contain one.
    std::string quoted = "'";
    quoted += path;
    quoted += '\'';
    return quoted;
}

RunResult RunMakeSounds(const std::string& args) {
    std::string command = Quote(MAKE_SOUNDS_EXE);
    command += ' ';
    command += args;
    // popen passes on standard output only, while the program's messages go to standard error;
    // this joins the two.
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot start make_sounds");
    std::string output;
    // A line longer than the buffer arrives in several pieces, which are simply appended.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be unpacked first.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace

using MakeSoundsTest = TempDir;

TEST_F(MakeSoundsTest, WritesTheClipsAndSaysNothing) {
    const fs::path out = dir_ / "Audio";
    const RunResult r = RunMakeSounds(Quote(out.string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Success is silent, so any stray message fails the test.
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(FileNames(out), ExpectedFileNames());
}

TEST_F(MakeSoundsTest, FailsWithOneLineAndExitCodeOne) {
    const fs::path blocker = dir_ / "file";
    { std::ofstream(blocker) << "x"; }
    const struct {
        const char* why;
        // The first two argument lists fail the count check in main, and the third gets through it
        // and fails when the folder is made. Both ways must look alike from outside.
        std::string args;
    } cases[] = {
        {"no folder given", ""},
        {"two folders given", Quote((dir_ / "a").string()) + ' ' + Quote((dir_ / "b").string())},
        {"folder under a file", Quote((blocker / "Audio").string())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const RunResult r = RunMakeSounds(c.args);
        EXPECT_EQ(r.exitCode, 1);
        // Stops before back() would be called on an empty string.
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_EQ(r.output.back(), '\n');
    }
    // A wrong number of arguments must be refused before anything is written.
    EXPECT_FALSE(fs::exists(dir_ / "a"));
    EXPECT_FALSE(fs::exists(dir_ / "b"));
}
