/*
 * Computes sound effects and two music loops from simple waves and noise and writes them as WAV
 * files. Each effect or piece opens a Track and adds notes through AddTone, which runs an
 * Oscillator, filters it and shapes it with an Envelope. FinishEffect or FinishMusic then sets the
 * loudness and converts to 16-bit samples. A one-shot track grows as notes are added, while a loop
 * wraps them round its end. WriteClips goes through the clip tables and passes each result through
 * EncodeWav to WriteFileAtomic. Nothing is kept between renders and the noise seeds are fixed, so
 * the same samples come out every time.
 */
#include "synth.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <system_error>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The polyBLEP residual that rounds off a jump of a naive square or saw at phase 0.
double PolyBlep(double t, double dt) {
    // `t` is the phase and `dt` its advance per sample, both in cycles. A standing phase has no
    // jump to round, and would divide by zero below.
    if (dt <= 0.0) return 0.0;
    // Just after the jump: the correction is -1 at phase 0 and has faded to 0 one sample later.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the jump: it grows from 0 to +1. A saw, which subtracts this, meets its jump
    // from both sides at 0, halfway between its ends, instead of falling from 1 to -1 at once.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building blocks

Noise::Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

// A xorshift generator: three shifts that each mix the state into itself. A state of zero would
// stay zero for ever, which is why the constructor replaces a zero seed. Using 24 bits means that
// every result fits a float exactly and that the largest, 1 - 2^-23, is not rounded up to 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits as a fraction in [0, 1), mapped to [-1, 1).
    return static_cast<float>(static_cast<double>(state_ >> 8) / 8388608.0 - 1.0);
}

// The duty is kept away from 0 and 1, where a square would have no edges left and be a constant.
Oscillator::Oscillator(Wave wave, int rate, double duty, std::uint32_t seed)
    : wave_(wave), rate_(rate), duty_(std::clamp(duty, 0.01, 0.99)), noise_(seed) {}

// Returns the value at the current phase and only then moves on, so the first sample belongs to
// phase 0. The phase is counted in cycles and carried from call to call, which lets AddTone change
// the frequency at every sample without a jump in the wave.
float Oscillator::Next(double freq) {
    const double dt = freq / rate_;
    const double p = phase_;
    double v = 0.0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(kTwoPi * p);
            break;
        case Wave::Triangle:
            // Starts at 0 and rises like the sine: 1 at phase 0.25, 0 at 0.5, -1 at 0.75.
            v = p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
            break;
        case Wave::Saw:
            v = 2.0 * p - 1.0 - PolyBlep(p, dt);
            break;
        case Wave::Square: {
            // The phase as seen from the falling edge, so the same correction can serve both
            // edges. With a duty of 0.25, phase 0.25 becomes 1.0 and wraps to 0.
            double falling = p + 1.0 - duty_;
            falling -= std::floor(falling);
            // The rising edge adds the correction and the falling one subtracts it, as their jumps
            // go opposite ways.
            v = (p < duty_ ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(falling, dt);
            // A pulse that is not half high carries a DC offset; take it out so it cannot thump,
            // and scale it back into [-1, 1].
            const double offset = 2.0 * duty_ - 1.0;
            // For a duty of 0.25 the offset is -0.5, so the high part becomes 1.5 / 1.5 = 1 and
            // the low part -0.5 / 1.5 = -1/3. Over a cycle that gives 0.25 * 1 - 0.75 / 3 = 0.
            v = (v - offset) / (1.0 + std::fabs(offset));
            break;
        }
        case Wave::Noise:
            // The noise ignores the frequency; only the filters in AddTone give it a colour.
            v = noise_.Next();
            break;
    }
    phase_ += dt;
    // Keeps only the fraction, so the phase stays in [0, 1) and loses no precision over a long
    // note.
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

namespace {

// The level while the note is held. The decay follows a square, fast at first and then flattening
// into the sustain: halfway down to a sustain of 0.6 it is 0.6 + 0.4 * 0.25 = 0.7. An attack or
// decay of 0 fails its comparison, so neither is ever used as a divisor when zero.
double HeldLevel(const Envelope& env, double t) {
    if (t < env.attack) return t / env.attack;
    const double d = t - env.attack;
    if (d < env.decay) {
        const double x = 1.0 - d / env.decay;
        return env.sustain + (1.0 - env.sustain) * x * x;
    }
    return env.sustain;
}

}  // namespace

// After the gate the release scales the level the note had at that moment, so a note cut short
// does not jump. Let go at 0.25, it is at 0.25 * 0.25 = 0.0625 halfway through the release. A
// release of 0 returns before the division.
double Envelope::Level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    if (t < gate) return HeldLevel(*this, t);
    const double r = t - gate;
    if (r >= release) return 0.0;
    const double x = 1.0 - r / release;
    return HeldLevel(*this, gate) * x * x;
}

Track::Track(int rate, bool looping, std::size_t length)
    : rate_(rate), looping_(looping), samples_(length, 0.0f) {}

// Starts empty; Add makes it as long as the latest sample written.
Track Track::OneShot(int rate) { return Track(rate, false, 0); }

Track Track::Loop(int rate, std::size_t length) {
    // Add takes the index modulo the length, which must therefore not be 0.
    if (length == 0) throw std::invalid_argument("a loop track needs at least one sample");
    return Track(rate, true, length);
}

// Adds to what is there, so overlapping notes mix and the order of adding them hardly matters. The
// sum may go beyond 1 until Normalize brings it back.
void Track::Add(std::size_t index, float value) {
    if (looping_) {
        // Past the end counts on from the start, as often as needed, so the tail of a last note
        // sounds under the first one when the loop repeats.
        samples_[index % samples_.size()] += value;
        return;
    }
    // The gap between the old end and the new sample is filled with silence.
    if (index >= samples_.size()) samples_.resize(index + 1, 0.0f);
    samples_[index] += value;
}

// Rounds to the nearest sample, because a product such as 0.07 * 8000 may come out a hair below
// 560 and would lose a sample if cut. Negative times become 0.
std::size_t ToIndex(double seconds, int rate) {
    if (seconds <= 0.0) return 0;
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

// Note 69 is the A at 440 Hz, and 12 notes double the frequency, so 81 gives 880 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Adds one note to the track from `start` on, in seconds, held for `gate` seconds. The oscillator
// and both filters are new for each call, so notes do not influence one another. The frequency
// must be above 0 when an end frequency is set, since their ratio goes into a logarithm.
void AddTone(Track& track, double start, double gate, const Tone& tone) {
    const int rate = track.Rate();
    Oscillator osc(tone.wave, rate, tone.duty, tone.seed);
    const std::size_t first = ToIndex(start, rate);
    // The release comes on top of the gate, so a note sounds longer than it is held.
    const std::size_t count = ToIndex(gate + tone.env.release, rate);
    // The share of the way a one-pole filter moves towards its input at each sample. A cutoff at a
    // tenth of the rate gives 1 - exp(-0.628) = 0.47. 0 stands for no filter.
    const double lowpass =
        tone.lowpassHz > 0.0 ? 1.0 - std::exp(-kTwoPi * tone.lowpassHz / rate) : 0.0;
    const double highpass =
        tone.highpassHz > 0.0 ? 1.0 - std::exp(-kTwoPi * tone.highpassHz / rate) : 0.0;
    // The glide is even in pitch, not in hertz: halfway from 220 to 130 Hz it is at their
    // geometric mean, 169 Hz. Without an end frequency it is 0 and is skipped.
    const double glide = tone.freqEnd > 0.0 ? std::log(tone.freqEnd / tone.freq) : 0.0;
    double lowState = 0.0;
    double highState = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double freq = tone.freq;
        // The end pitch is reached when the gate closes and held through the release.
        if (glide != 0.0 && gate > 0.0) freq *= std::exp(glide * std::min(t / gate, 1.0));
        if (tone.vibratoCents != 0.0) {
            // 1200 cents are an octave, so 30 cents swing the frequency about 1.7 % to either
            // side, by equal intervals up and down.
            freq *= std::exp2(tone.vibratoCents / 1200.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        }
        double v = osc.Next(freq);
        if (lowpass > 0.0) {
            lowState += lowpass * (v - lowState);
            v = lowState;
        }
        if (highpass > 0.0) {
            // Follows the slow part of the signal, which is then subtracted so that the fast part
            // remains. It works on what the low-pass has let through; with both set, a band is
            // left between the two cutoffs.
            highState += highpass * (v - highState);
            v -= highState;
        }
        // The envelope comes after the filters, so the note still starts at zero and fades as
        // planned, whatever the filters hold.
        track.Add(first + i, static_cast<float>(v * tone.env.Level(t, gate) * tone.gain));
    }
}

// Adds a finished track to another, starting at `at` seconds; a looping `dst` wraps it. The two
// must be different tracks, since Add may lengthen `dst` while `src` is being read.
void Mix(Track& dst, const Track& src, double at, float gain) {
    // Samples are copied one for one, so another rate would change both pitch and speed.
    if (dst.Rate() != src.Rate()) throw std::invalid_argument("mixing tracks of different rates");
    const std::size_t first = ToIndex(at, dst.Rate());
    const std::vector<float>& in = src.Samples();
    for (std::size_t i = 0; i < in.size(); ++i) dst.Add(first + i, in[i] * gain);
}

void FadeEdges(Track& track, double fadeIn, double fadeOut) {
    std::vector<float>& s = track.Samples();
    // A fade longer than the track is cut to the track. A length of 0 skips its loop, and with it
    // the division.
    const std::size_t in = std::min(ToIndex(fadeIn, track.Rate()), s.size());
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    const std::size_t out = std::min(ToIndex(fadeOut, track.Rate()), s.size());
    for (std::size_t i = 0; i < out; ++i) {
        // Counts back from the end, so the very last sample is multiplied by 0, as the first one
        // is above.
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

float Peak(const Track& track) {
    float peak = 0.0f;
    for (float v : track.Samples()) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Scales the loudest sample to `targetPeak`: a peak of 1.6 and a target of 0.8 halve everything.
// Gains inside one clip are therefore only relative to each other. A silent track stays as it is,
// as there is nothing to divide by.
void Normalize(Track& track, float targetPeak) {
    const float peak = Peak(track);
    if (peak <= 0.0f) return;
    const float scale = targetPeak / peak;
    for (float& v : track.Samples()) v *= scale;
}

// Clamping comes first because a larger value would not fit 16 bits. With 32767 for both signs,
// -32768 does not occur and 0 stays exactly in the middle.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (float v : samples) {
        const double clamped = std::clamp(static_cast<double>(v), -1.0, 1.0);
        out.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0)));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// WAV files

namespace {

// The array of five accepts only literals of four letters; the closing zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Writes the low byte first and ignores whatever is above 16 bits. PutU32 is built on it and so
// puts the low half first as well.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

// Builds the file in memory: a header of 44 bytes, then the samples. The order of the calls is the
// file format itself, so none can be moved.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int rate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBits = 16;
    constexpr std::uint32_t kBlockAlign = kChannels * kBits / 8;
    // The size fields have 32 bits, so the samples and the header together must stay within that.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);
    const auto sampleRate = static_cast<std::uint32_t>(rate);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The 44 bytes of the header without the 8 of the RIFF tag and this size.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);  // size of the format chunk
    PutU16(out, 1);   // integer PCM
    PutU16(out, kChannels);
    PutU32(out, sampleRate);
    PutU32(out, sampleRate * kBlockAlign);  // bytes per second
    PutU16(out, kBlockAlign);
    PutU16(out, kBits);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

// Writes beside the target and then renames, so the old file stays whole until the new one is
// complete, and a failure leaves no half-written clip under the final name. The temporary name
// depends on the path alone, so two writers must not work on one path at once.
void WriteFileAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            // Saved at once, because building the message may itself change errno.
            const int err = errno;
            throw std::runtime_error("cannot write " + temp.string() + ": " +
                                     std::generic_category().message(err));
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closed by hand before the check: the last bytes may only reach the disk here, and a
        // destructor could not report that they failed.
        out.close();
        if (!out) {
            const int err = errno;
            std::error_code ignored;
            // A failure to clean up is swallowed so that the error reported is the one that caused
            // it.
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string() + ": " +
                                     std::generic_category().message(err));
        }
    }
    std::error_code ec;
    // Runs after the stream's block has ended. The temporary file is in the same folder, so this
    // stays within one file system.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("cannot replace " + path.string() + ": " + ec.message());
    }
}

// ---------------------------------------------------------------------------------------------
// Effects

namespace {

// Fades the ends, sets the loudness and converts to PCM.
std::vector<std::int16_t> FinishEffect(Track& track, float peak) {
    // The fades come before the scaling, or a peak near an edge would be lowered after the
    // loudness was set.
    FadeEdges(track, 0.001, 0.003);
    Normalize(track, peak);
    return ToPcm16(track.Samples());
}

// A bell-like chime: a sine with a quiet octave and a faint inharmonic partial, decaying to
// silence over `length` seconds.
void Chime(Track& t, double start, double freq, double length, float gain) {
    // The decay takes the full `length` for all three partials, but the upper two are let go after
    // 0.6 and 0.3 of it, at about 0.16 and 0.49 of their level. The sound thus starts bright and
    // ends as a plain tone.
    const Envelope ring{.attack = 0.002, .decay = length, .sustain = 0.0, .release = 0.01};
    AddTone(t, start, length, {.freq = freq, .env = ring, .gain = gain});
    AddTone(t, start, length * 0.6, {.freq = freq * 2.0, .env = ring, .gain = gain * 0.3f});
    AddTone(t, start, length * 0.3, {.freq = freq * 2.76, .env = ring, .gain = gain * 0.12f});
}

// A brass-like voice: a softened saw with a narrow pulse under it and a slow vibrato.
void Brass(Track& t, double start, double gate, double midi, float gain, double release = 0.12) {
    // Both waves share this envelope and the pitch, so they are heard as one instrument.
    const Envelope env{.attack = 0.015, .decay = 0.08, .sustain = 0.75, .release = release};
    const double freq = MidiToHz(midi);
    AddTone(t, start, gate,
            {.wave = Wave::Saw,
             .freq = freq,
             .vibratoHz = 5.5,
             .vibratoCents = 8,
             .lowpassHz = 2800,
             .env = env,
             .gain = gain});
    AddTone(t, start, gate,
            {.wave = Wave::Square,
             .freq = freq,
             .duty = 0.3,
             .lowpassHz = 2000,
             .env = env,
             .gain = gain * 0.4f});
}

}  // namespace

std::vector<std::int16_t> ButtonEffect() {
    // Lasts 0.032 + 0.008 = 0.04 s. The decay is over just before the gate closes, so the tail is
    // already silent.
    Track t = Track::OneShot(kEffectRate);
    // A quick falling sine gives the body of the tick, a whisper of noise its edge.
    AddTone(t, 0.0, 0.032,
            {.freq = 1800,
             .freqEnd = 1000,
             .env = {.attack = 0.0015, .decay = 0.03, .sustain = 0.0, .release = 0.008}});
    // Gone after 0.012 s, so the noise only colours the onset.
    AddTone(t, 0.0, 0.008,
            {.wave = Wave::Noise,
             .lowpassHz = 7000,
             .highpassHz = 2000,
             .env = {.attack = 0.0005, .decay = 0.007, .sustain = 0.0, .release = 0.004},
             .gain = 0.3f,
             .seed = 11});
    // The lowest peak of the effects.
    return FinishEffect(t, 0.45f);
}

std::vector<std::int16_t> StageSelectEffect() {
    Track t = Track::OneShot(kEffectRate);
    // The first note is let go at 0.075 s and fades until 0.105, a little into the second, which
    // starts at 0.09. The second has the longer release and lets the sound ring out.
    const Envelope blip{.attack = 0.003, .decay = 0.04, .sustain = 0.6, .release = 0.03};
    const Envelope last{.attack = 0.003, .decay = 0.06, .sustain = 0.5, .release = 0.1};
    const double low = MidiToHz(79);   // G5
    const double high = MidiToHz(86);  // D6
    AddTone(t, 0.0, 0.075, {.wave = Wave::Square, .freq = low, .lowpassHz = 4000, .env = blip});
    // A sine at the same pitch strengthens the fundamental under the square's overtones.
    AddTone(t, 0.0, 0.075, {.freq = low, .env = blip, .gain = 0.5f});
    AddTone(t, 0.09, 0.1, {.wave = Wave::Square, .freq = high, .lowpassHz = 4000, .env = last});
    AddTone(t, 0.09, 0.1, {.freq = high, .env = last, .gain = 0.5f});
    return FinishEffect(t, 0.6f);
}

std::vector<std::int16_t> WinEffect() {
    Track t = Track::OneShot(kEffectRate);
    // C major, struck upwards like a handful of bells, topped with a high C.
    Chime(t, 0.00, MidiToHz(84), 0.45, 1.0f);  // C6
    // Each later bell is shorter than the one before, so all four fade out close together, between
    // 0.46 and 0.52 s.
    Chime(t, 0.05, MidiToHz(88), 0.42, 0.9f);  // E6
    Chime(t, 0.10, MidiToHz(91), 0.40, 0.9f);  // G6
    Chime(t, 0.15, MidiToHz(96), 0.36, 0.5f);  // C7
    return FinishEffect(t, 0.7f);
}

std::vector<std::int16_t> LoseEffect() {
    Track t = Track::OneShot(kEffectRate);
    // A buzzy voice sliding down from A3 to about C3 with a sad wobble.
    const Envelope env{.attack = 0.01, .decay = 0.1, .sustain = 0.8, .release = 0.06};
    // Both voices get the same glide, vibrato and gate, so they stay in unison all the way down; a
    // change to one must be made to the other.
    AddTone(t, 0.0, 0.44,
            {.wave = Wave::Saw,
             .freq = 220,
             .freqEnd = 130,
             .vibratoHz = 7,
             .vibratoCents = 30,
             .lowpassHz = 2200,
             .env = env});
    AddTone(t, 0.0, 0.44,
            {.wave = Wave::Square,
             .freq = 220,
             .freqEnd = 130,
             .duty = 0.3,
             .vibratoHz = 7,
             .vibratoCents = 30,
             .lowpassHz = 1500,
             .env = env,
             .gain = 0.5f});
    return FinishEffect(t, 0.6f);
}

std::vector<std::int16_t> CoinEffect() {
    Track t = Track::OneShot(kEffectRate);
    // The classic: a short B5, then a ringing E6.
    AddTone(t, 0.0, 0.065,
            {.wave = Wave::Square,
             .freq = MidiToHz(83),
             .lowpassHz = 6000,
             .env = {.attack = 0.001, .decay = 0.0, .sustain = 1.0, .release = 0.005}});
    // Starts as the first note's release ends, at 0.065 + 0.005 = 0.07 s, so the two do not
    // overlap. It fades over its whole length, while the first is held flat.
    AddTone(t, 0.07, 0.4,
            {.wave = Wave::Square,
             .freq = MidiToHz(88),
             .lowpassHz = 6000,
             .env = {.attack = 0.002, .decay = 0.4, .sustain = 0.0, .release = 0.02}});
    return FinishEffect(t, 0.5f);
}

std::vector<std::int16_t> WordSelectEffect() {
    Track t = Track::OneShot(kEffectRate);
    // A bubble-like pop: a sine that swoops up and dies away.
    AddTone(t, 0.0, 0.055,
            {.freq = 900,
             .freqEnd = 1700,
             .env = {.attack = 0.002, .decay = 0.05, .sustain = 0.0, .release = 0.01}});
    // An octave above the first voice at both ends, but with a shorter gate, so it gets to the top
    // sooner.
    AddTone(t, 0.0, 0.04,
            {.wave = Wave::Triangle,
             .freq = 1800,
             .freqEnd = 3400,
             .env = {.attack = 0.002, .decay = 0.035, .sustain = 0.0, .release = 0.01},
             .gain = 0.15f});
    return FinishEffect(t, 0.55f);
}

std::vector<std::int16_t> WordRemoveEffect() {
    Track t = Track::OneShot(kEffectRate);
    // A low pop falling away, with a soft swish of filtered noise.
    AddTone(t, 0.0, 0.1,
            {.freq = 520,
             .freqEnd = 200,
             .env = {.attack = 0.003, .decay = 0.09, .sustain = 0.0, .release = 0.02}});
    // The attack of 0.02 s is slow beside the 0.003 of the pop, so the swish swells in behind it.
    AddTone(t, 0.0, 0.1,
            {.wave = Wave::Noise,
             .lowpassHz = 2500,
             .highpassHz = 300,
             .env = {.attack = 0.02, .decay = 0.08, .sustain = 0.0, .release = 0.02},
             .gain = 0.5f,
             .seed = 23});
    return FinishEffect(t, 0.55f);
}

std::vector<std::int16_t> StageClearEffect() {
    Track t = Track::OneShot(kEffectRate);
    // Ta-ta-ta-taaa, ta-TAAA: three quick G4s, a held E5, a D5 over G7, then the full C major.
    const struct {
        double start, gate, lead, harmony;
    } calls[] = {
        {0.00, 0.09, 67, 64}, {0.12, 0.09, 67, 64}, {0.24, 0.09, 67, 64},
        {0.36, 0.27, 76, 67}, {0.66, 0.12, 74, 71},
    };
    // Each call is two brass voices, the lead louder than the harmony. The release of 0.12 s
    // reaches into the next call, so the quick notes are joined rather than cut apart.
    for (const auto& c : calls) {
        Brass(t, c.start, c.gate, c.lead, 0.5f);
        Brass(t, c.start, c.gate, c.harmony, 0.3f);
    }
    // The last call is let go at 0.78 s, just before this. The chord is held to 1.50 and fades
    // until 1.80, which sets the length of the clip.
    const double chordAt = 0.82;
    const double hold = 0.68;
    for (double midi : {72.0, 76.0, 79.0}) Brass(t, chordAt, hold, midi, 0.3f, 0.3);
    // The top C is louder than the three notes below it, so it is heard as the end of the melody.
    Brass(t, chordAt, hold, 84, 0.45f, 0.3);
    Chime(t, chordAt, MidiToHz(96), 0.9, 0.12f);

    const Envelope bassEnv{.attack = 0.01, .decay = 0.1, .sustain = 0.7, .release = 0.1};
    const struct {
        double start, gate, midi;
    } bass[] = {{0.0, 0.3, 48}, {0.36, 0.27, 43}, {0.66, 0.12, 43}};
    // The bass holds C under the three quick notes and moves to G under the next two calls, ready
    // to fall back to C with the chord.
    for (const auto& b : bass) {
        AddTone(t, b.start, b.gate,
                {.wave = Wave::Triangle, .freq = MidiToHz(b.midi), .env = bassEnv, .gain = 0.22f});
    }
    AddTone(t, chordAt, hold,
            {.wave = Wave::Triangle,
             .freq = MidiToHz(36),
             .env = {.attack = 0.01, .decay = 0.2, .sustain = 0.7, .release = 0.3},
             .gain = 0.25f});
    // A timpani-like thump and a cymbal wash under the last chord.
    AddTone(t, chordAt, 0.25,
            {.freq = 110,
             .freqEnd = 60,
             .env = {.attack = 0.002, .decay = 0.25, .sustain = 0.0, .release = 0.02},
             .gain = 0.35f});
    // No low-pass here, so all the noise above the cutoff stays. It ends at 1.77 s, within the
    // chord's release.
    AddTone(t, chordAt, 0.9,
            {.wave = Wave::Noise,
             .highpassHz = 5000,
             .env = {.attack = 0.005, .decay = 0.9, .sustain = 0.0, .release = 0.05},
             .gain = 0.12f,
             .seed = 31});
    return FinishEffect(t, 0.85f);
}

std::vector<std::int16_t> LevelUpEffect() {
    Track t = Track::OneShot(kEffectRate);
    // Up two octaves of C major in quick steps, then a held, shimmering chord.
    const double step = 0.07;
    const double notes[] = {72, 76, 79, 84, 88, 91};  // C5 E5 G5 C6 E6 G6
    // Six notes 0.07 s apart. Each is held for 0.065 s and released over 0.05, so it fades under
    // the next, and the last is still fading when the chord enters at 0.45.
    for (std::size_t i = 0; i < std::size(notes); ++i) {
        const double start = step * static_cast<double>(i);
        const Envelope env{.attack = 0.003, .decay = 0.04, .sustain = 0.6, .release = 0.05};
        AddTone(t, start, step - 0.005,
                {.wave = Wave::Square,
                 .freq = MidiToHz(notes[i]),
                 .duty = 0.25,
                 .lowpassHz = 5000,
                 .env = env,
                 .gain = 0.4f});
        AddTone(t, start, step - 0.005,
                {.wave = Wave::Triangle, .freq = MidiToHz(notes[i]), .env = env, .gain = 0.5f});
    }
    const double chordAt = 0.45;
    const double hold = 0.8;
    const Envelope held{.attack = 0.01, .decay = 0.2, .sustain = 0.6, .release = 0.35};
    // Seven chord notes, a bass and the sparkles sound together, so each voice has a small gain;
    // Normalize sets the final level.
    for (double midi : {84.0, 88.0, 91.0, 96.0}) {
        AddTone(t, chordAt, hold,
                {.wave = Wave::Square,
                 .freq = MidiToHz(midi),
                 .duty = 0.25,
                 .vibratoHz = 6,
                 .vibratoCents = 12,
                 .lowpassHz = 4500,
                 .env = held,
                 .gain = 0.18f});
        AddTone(t, chordAt, hold,
                {.wave = Wave::Triangle, .freq = MidiToHz(midi), .env = held, .gain = 0.25f});
    }
    // The same chord two octaves lower gives the bright voices a body. Its release matches theirs,
    // so everything ends together at 0.45 + 0.8 + 0.35 = 1.6 s.
    for (double midi : {60.0, 64.0, 67.0}) Brass(t, chordAt, hold, midi, 0.2f, 0.35);
    AddTone(t, chordAt, hold,
            {.wave = Wave::Triangle, .freq = MidiToHz(48), .env = held, .gain = 0.25f});
    // Sparkles: high bells scattered over the chord.
    const double sparkles[][2] = {{0.55, 103}, {0.68, 100}, {0.80, 108}, {0.93, 103}, {1.05, 108}};
    // The last bell starts at 1.05 s and is over by 1.31, so the bells do not lengthen the clip.
    for (const auto& s : sparkles) Chime(t, s[0], MidiToHz(s[1]), 0.25, 0.08f);
    return FinishEffect(t, 0.85f);
}

// ---------------------------------------------------------------------------------------------
// Music

std::size_t LoopLength(const MusicLayout& layout, int rate) {
    // Eight bars of four beats at 120 a minute and 22050 samples a second make 32 * 60 * 22050 /
    // 120 = 352800 samples. The division comes last, and a remainder would be dropped, so tempo
    // and rate should divide evenly for the beats to stay on the loop. The wide type leaves room
    // for the product.
    const long long beats = static_cast<long long>(layout.bars) * layout.beatsPerBar;
    return static_cast<std::size_t>(beats * 60LL * rate / layout.bpm);
}

namespace {

// A loop being written beat by beat.
struct Song {
    Track track;
    // Beats are turned into seconds only in Play and Hit, so the music below is written without
    // regard to the tempo.
    double beatSeconds;
    // The length of the whole loop, which PlayMelody checks against.
    double beats;

    explicit Song(const MusicLayout& layout)
        : track(Track::Loop(kMusicRate, LoopLength(layout, kMusicRate))),
          beatSeconds(60.0 / layout.bpm),
          beats(static_cast<double>(layout.bars) * layout.beatsPerBar) {}

    // Plays `midi` from `beat` for `length` beats, releasing after `fill` of that length.
    void Play(double beat, double length, double midi, Tone tone, double fill) {
        // `tone` is a copy, so one instrument can be used for many notes.
        tone.freq = MidiToHz(midi);
        // Only the held part is shortened by `fill`; the release follows it and may reach into the
        // next note, or round the end of the loop.
        AddTone(track, beat * beatSeconds, length * beatSeconds * fill, tone);
    }
    // The position is in beats but the gate in seconds, so a drum sounds the same at any tempo.
    void Hit(double beat, const Tone& tone, double gate) {
        AddTone(track, beat * beatSeconds, gate, tone);
    }
};

struct Step {
    int midi;  // -1 for a rest
    double beats;
};

// Plays a melody from the top of the loop; it must fill the loop exactly.
void PlayMelody(Song& song, const std::vector<Step>& steps, const std::vector<Tone>& voices,
                double fill, int transpose = 0) {
    double beat = 0.0;
    for (const Step& s : steps) {
        // A rest plays nothing but still moves the beat on below.
        if (s.midi >= 0) {
            // Every voice plays the same note at the same time, so the list forms one layered
            // instrument.
            for (const Tone& v : voices) song.Play(beat, s.beats, s.midi + transpose, v, fill);
        }
        beat += s.beats;
    }
    // A tune too short would leave a gap before the loop repeats, and one too long would wrap over
    // its own beginning. The tolerance covers rounding in the sum of fractional beats.
    if (std::fabs(beat - song.beats) > 1e-9) {
        throw std::logic_error("a melody does not fill its loop");
    }
}

// The fast drop in pitch makes the thud; at a steady pitch it would be heard as a note.
Tone Kick(float gain) {
    return {.freq = 130,
            .freqEnd = 45,
            .env = {.attack = 0.002, .decay = 0.16, .sustain = 0.0, .release = 0.02},
            .gain = gain};
}

// The seed is fixed and AddTone starts a new oscillator each time, so every hit has the same grain
// and only the gain varies. This goes for the other noise drums too.
Tone Snare(float gain) {
    return {.wave = Wave::Noise,
            .lowpassHz = 7000,
            .highpassHz = 900,
            .env = {.attack = 0.001, .decay = 0.12, .sustain = 0.0, .release = 0.02},
            .gain = gain,
            .seed = 41};
}

// A short, slightly falling tone to go with the noise of Snare, for hits that need some weight.
Tone SnareBody(float gain) {
    return {.freq = 190,
            .freqEnd = 160,
            .env = {.attack = 0.001, .decay = 0.06, .sustain = 0.0, .release = 0.01},
            .gain = gain};
}

Tone Hat(float gain) {
    return {.wave = Wave::Noise,
            .highpassHz = 6500,
            .env = {.attack = 0.001, .decay = 0.03, .sustain = 0.0, .release = 0.01},
            .gain = gain,
            .seed = 53};
}

// Rises over 0.012 s, against 0.001 for the hat, so it brushes in rather than ticks.
Tone Shaker(float gain) {
    return {.wave = Wave::Noise,
            .lowpassHz = 9000,
            .highpassHz = 4000,
            .env = {.attack = 0.012, .decay = 0.05, .sustain = 0.0, .release = 0.01},
            .gain = gain,
            .seed = 67};
}

std::vector<std::int16_t> FinishMusic(Song& song) {
    // No fades: the loop has neither a start nor an end.
    Normalize(song.track, 0.8f);
    // The overlapping notes were only brought within range by the scaling, so the conversion has
    // to follow it.
    return ToPcm16(song.track.Samples());
}

}  // namespace

std::vector<std::int16_t> MainMusic() {
    Song song(kMainMusicLayout);
    const int perBar = kMainMusicLayout.beatsPerBar;
    // C | Am | Dm | G | C | Am | F | G, oom-pah-pah.
    const int roots[] = {48, 45, 50, 43, 48, 45, 41, 43};
    // One chord per bar, as with the roots, so both tables need as many entries as the layout has
    // bars. The notes are arranged to stay between 59 and 69: Am is C E A and G is B D G, so the
    // hand moves little from chord to chord.
    const std::array<int, 3> chords[] = {{60, 64, 67}, {60, 64, 69}, {62, 65, 69}, {59, 62, 67},
                                         {60, 64, 67}, {60, 64, 69}, {60, 65, 69}, {59, 62, 67}};
    const Tone bass{.wave = Wave::Triangle,
                    .env = {.attack = 0.01, .decay = 0.3, .sustain = 0.5, .release = 0.12},
                    .gain = 0.5f};
    const Tone pluck{.env = {.attack = 0.004, .decay = 0.3, .sustain = 0.0, .release = 0.05},
                     .gain = 0.08f};
    // Slow to swell and slow to fade, and very quiet, so it blurs the joins between bars.
    const Tone pad{.env = {.attack = 0.4, .decay = 0.5, .sustain = 0.8, .release = 0.7},
                   .gain = 0.03f};
    // The beats are written out for bars of three, 0, 1 and 2 after b0, so this part would have to
    // change with the layout's beats per bar.
    for (int bar = 0; bar < kMainMusicLayout.bars; ++bar) {
        const double b0 = bar * perBar;
        song.Play(b0, 1.0, roots[bar], bass, 0.9);
        song.Play(b0 + 1.0, 1.0, roots[bar] + 7, bass, 0.6);  // a soft fifth on the second beat
        for (int note : chords[bar]) {
            song.Play(b0 + 1.0, 1.0, note, pluck, 0.5);
            song.Play(b0 + 2.0, 1.0, note, pluck, 0.5);
            // The pad's release overlaps the next bar, and the last bar's wraps into the first.
            song.Play(b0, 3.0, note, pad, 0.9);
        }
        song.Hit(b0, Kick(0.35f), 0.16);
        song.Hit(b0 + 1.0, Shaker(0.06f), 0.06);
        song.Hit(b0 + 2.0, Shaker(0.05f), 0.06);
        // Half a beat before the next bar, at half the strength, as a pickup to its first beat.
        song.Hit(b0 + 2.5, Shaker(0.025f), 0.05);
    }
    // A gentle tune; its last note, a D, leads back to the E it opens with.
    const std::vector<Step> tune = {
        {76, 2}, {79, 1},           // C:  E G
        {84, 2}, {81, 1},           // Am: C A
        {74, 1}, {77, 1}, {81, 1},  // Dm: D F A
        {79, 3},                    // G:  G
        {76, 2}, {79, 1},           // C:  E G
        {84, 1}, {83, 1}, {81, 1},  // Am: C B A
        {81, 1}, {79, 1}, {77, 1},  // F:  A G F
        {79, 1}, {77, 1}, {74, 1},  // G:  G F D
    };
    // The attack of 0.04 s and the slight vibrato below make the two plain waves sound blown
    // rather than plucked.
    const Envelope flute{.attack = 0.04, .decay = 0.2, .sustain = 0.7, .release = 0.18};
    // The tune fills 8 bars of 3 beats, 24 in all. A change to one bar's lengths must keep its sum
    // at 3, or the later bars slip against the chords.
    PlayMelody(
        song, tune,
        {{.wave = Wave::Triangle, .vibratoHz = 5, .vibratoCents = 8, .env = flute, .gain = 0.22f},
         {.vibratoHz = 5, .vibratoCents = 8, .env = flute, .gain = 0.1f}},
        0.9);
    return FinishMusic(song);
}

std::vector<std::int16_t> GameMusic() {
    Song song(kGameMusicLayout);
    const int perBar = kGameMusicLayout.beatsPerBar;
    // C | G | Am | F | C | G | F | G, with a bouncing octave bass and off-beat chords.
    const int roots[] = {48, 43, 45, 41, 48, 43, 41, 43};
    // Again one entry per bar and the same narrow range of notes, now following this piece's own
    // roots.
    const std::array<int, 3> chords[] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                         {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
    const Tone bass{.wave = Wave::Triangle,
                    .env = {.attack = 0.005, .decay = 0.1, .sustain = 0.6, .release = 0.05},
                    .gain = 0.38f};
    const Tone stab{.wave = Wave::Triangle,
                    .env = {.attack = 0.003, .decay = 0.12, .sustain = 0.0, .release = 0.03},
                    .gain = 0.06f};
    const Tone pad{.env = {.attack = 0.3, .decay = 0.4, .sustain = 0.8, .release = 0.5},
                   .gain = 0.025f};
    for (int bar = 0; bar < kGameMusicLayout.bars; ++bar) {
        const double b0 = bar * perBar;
        // Counts half beats, so an odd `e` is an off-beat: in a bar of four beats, 1, 3, 5 and 7.
        for (int e = 0; e < 2 * perBar; ++e) {
            const double beat = b0 + 0.5 * e;
            // On C the bass alternates 48 and 60. Held for 0.7 of each half beat, the notes stay
            // apart and bounce.
            song.Play(beat, 0.5, roots[bar] + (e % 2 == 1 ? 12 : 0), bass, 0.7);
            // The off-beat hats are the louder ones, which together with the chords below pushes
            // the rhythm forward.
            song.Hit(beat, Hat(e % 2 == 1 ? 0.06f : 0.035f), 0.03);
            if (e % 2 == 1) {
                for (int note : chords[bar]) song.Play(beat, 0.5, note, stab, 0.5);
            }
        }
        // A quiet held chord under each bar; the last bar's release wraps into the first.
        for (int note : chords[bar]) song.Play(b0, perBar, note, pad, 0.95);
        // Kick on the first and third beat, snare on the second and fourth, which assumes four
        // beats in a bar.
        song.Hit(b0, Kick(0.42f), 0.16);
        song.Hit(b0 + 2.0, Kick(0.42f), 0.16);
        for (double beat : {b0 + 1.0, b0 + 3.0}) {
            song.Hit(beat, Snare(0.14f), 0.12);
            // The tonal part stops after 0.06 s, half the length of the noise, so it is heard only
            // as the stroke.
            song.Hit(beat, SnareBody(0.12f), 0.06);
        }
        // Two extra hits, each weaker than the one before, lead through the loop's end to the
        // first kick.
        if (bar == kGameMusicLayout.bars - 1) {  // a small fill into the top
            song.Hit(b0 + 3.5, Snare(0.09f), 0.08);
            song.Hit(b0 + 3.75, Snare(0.07f), 0.06);
        }
    }
    // Each line is one bar and must add up to 4 beats, 32 for the loop. PlayMelody checks only the
    // total, so two wrong bars that cancel out would pass.
    const std::vector<Step> tune = {
        {72, .5},  {76, .5}, {79, 1},   {76, .5}, {79, .5}, {84, 1},  // C
        {83, 1},   {79, .5}, {74, .5},  {79, 1},  {83, 1},            // G
        {81, .5},  {84, .5}, {88, 1},   {84, .5}, {81, .5}, {76, 1},  // Am
        {77, 1},   {81, 1},  {84, 1.5}, {81, .5},                     // F
        {79, .5},  {76, .5}, {72, 1},   {76, .5}, {79, .5}, {84, 1},  // C
        {86, 1},   {83, .5}, {79, .5},  {74, 1},  {79, 1},            // G
        {81, .5},  {79, .5}, {77, .5},  {81, .5}, {84, 1},  {81, 1},  // F
        {79, 1.5}, {77, .5}, {74, 1},   {71, 1},                      // G, and B leads to C
    };
    // A short attack and release keep the half-beat notes of this tune distinct.
    const Envelope chip{.attack = 0.005, .decay = 0.1, .sustain = 0.6, .release = 0.06};
    // A pulse an octave down carries the tune; a triangle at pitch keeps it round.
    PlayMelody(song, tune,
               {{.wave = Wave::Square,
                 .duty = 0.25,
                 .vibratoHz = 6,
                 .vibratoCents = 6,
                 .lowpassHz = 4000,
                 .env = chip,
                 .gain = 0.14f}},
               0.85, -12);
    // A second pass over the same tune starts again at beat 0 and is added to the first. It takes
    // its own call because the transposition applies to all voices of one call.
    PlayMelody(song, tune, {{.wave = Wave::Triangle, .env = chip, .gain = 0.17f}}, 0.85);
    return FinishMusic(song);
}

// ---------------------------------------------------------------------------------------------
// The clip table and the writer

namespace {

// Ties each file name to the function that makes its samples and the rate they are made for. The
// test expects this order, so a new effect has to be entered there at the same place.
constexpr ClipInfo kEffects[] = {
    {"effect_button.wav", kEffectRate, ButtonEffect},
    {"effect_stageselect.wav", kEffectRate, StageSelectEffect},
    {"effect_win.wav", kEffectRate, WinEffect},
    {"effect_lose.wav", kEffectRate, LoseEffect},
    {"effect_coin.wav", kEffectRate, CoinEffect},
    {"effect_word_select.wav", kEffectRate, WordSelectEffect},
    {"effect_word_remove.wav", kEffectRate, WordRemoveEffect},
    {"effect_stageclear.wav", kEffectRate, StageClearEffect},
    {"effect_levelup.wav", kEffectRate, LevelUpEffect},
};

constexpr ClipInfo kMusic[] = {
    {"bgm_main.wav", kMusicRate, MainMusic},
    {"bgm_game.wav", kMusicRate, GameMusic},
};

// The clip is rendered and encoded in full before the file is touched, so an error while rendering
// leaves the old file alone.
void WriteClip(const std::filesystem::path& dir, const ClipInfo& clip) {
    WriteFileAtomic(dir / clip.file, EncodeWav(clip.render(), clip.rate));
}

}  // namespace

// A view of a constant table that lives as long as the program, so callers may keep it.
std::span<const ClipInfo> EffectClips() { return kEffects; }
std::span<const ClipInfo> MusicClips() { return kMusic; }

// Makes the folder and any missing parents, then writes the effects and the music one after the
// other. The first error ends the run with an exception, and the clips written before it stay.
void WriteClips(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false for a folder that is already there, so its result says
    // nothing; the error code and a look at the path decide instead.
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error("cannot create folder " + dir.string() + ": " +
                                 (ec ? ec.message() : std::string("not a folder")));
    }
    for (const ClipInfo& clip : EffectClips()) WriteClip(dir, clip);
    for (const ClipInfo& clip : MusicClips()) WriteClip(dir, clip);
}

}  // namespace synth
