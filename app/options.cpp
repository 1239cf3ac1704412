/*
 * Turns the argument list into an Options record, or into one line of text about the first mistake
 * found. A single left-to-right pass matches flag names exactly; a flag with a value pulls in the
 * next argument, and the converters check a number's form and range before it is stored. A
 * repeated flag therefore keeps its last value. On an error the record holds whatever the earlier
 * flags set, so it is complete only when nullopt comes back. The seed is settled last, once the
 * whole line has been read.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

// The defaults named here are plain text, separate from the initialisers in Options: changing
// adLatency's 0.5 or autoplayAccuracy's 0.8 means editing both places.
const char* kUsage =
    "usage: choseong-quiz [options]\n"
    "  --help                 this text\n"
    "  --headless             no window: fixed 1/60 s frames, nothing drawn on screen\n"
    "  --frames N             run N frames, then quit as a player quits\n"
    "  --scene NAME           first scene (default: the start-up scene)\n"
    "  --data-dir DIR         where the save file and preferences live\n"
    "  --resources DIR        the resources folder (default: the source tree's)\n"
    "  --seed N               seed of the random generator, for a replayable run (default: a\n"
    "                         new seed from the system at each launch)\n"
    "  --debug                the debug window's control in the options window, and the ad\n"
    "                         manager's test mode, whose events fill that window\n"
    "  --locale NAME          locale for numbers and dates, e.g. ko_KR\n"
    "  --script FILE          run a line-per-command script (tap, tap-path, key, type, wait, "
    "frames,\n"
    "                         expect-text, expect-scene, screenshot), then quit\n"
    "  --screenshot FILE      with --frames: write a PNG of the window after the last frame\n"
    "  --font FILE            the font for Korean text (default: found through fontconfig)\n"
    "  --window WxH           the window's size in points (default 450x800)\n"
    "  --date YYYY-MM-DD      play the daily set of that date instead of today's\n"
    "  --ad-fill P            probability 0..1 that an ad request fills (default 1)\n"
    "  --ad-latency SECONDS   time an ad takes to load (default 0.5)\n"
    "  --autoplay             let a bot play through the same presses a player makes\n"
    "  --autoplay-accuracy P  probability 0..1 that the bot answers right (default 0.8)\n"
    "  --stages N             with --autoplay: stop after N stages\n"
    "  --soak                 with --autoplay: many stages headless with faults mixed in,\n"
    "                         checking every save (default 2000 stages; --ad-fill default 0.7)\n";

namespace {

// Whole numbers in [lo, hi]: no sign where lo is 0, no overflow, nothing after the digits.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    // strtoll reads an empty string as 0 with end on the terminator, so it would pass as a number.
    // The sign test matters for "-0"; other negatives fail the lower bound anyway.
    if (s.empty() || (lo >= 0 && s[0] == '-')) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    // "12x" stops at the x and is refused. The errno test is what catches overflow for --seed: the
    // clamped result equals that flag's upper bound and would pass the range test.
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

// Numbers in [lo, hi]: a NaN fails both comparisons and an infinity the bound.
bool ToFloat(const std::string& s, float lo, float hi, float& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // "0.5s" fails on the leftover s, while "1e-1" is accepted as 0.1.
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

// Names the flag, the rejected value and the rule, as in "--frames -5: the number of frames must
// be a whole number from 0 to 2147483647".
std::string Bad(const std::string& flag, const std::string& value, const std::string& wanted) {
    return flag + " " + value + ": " + wanted;
}

}  // namespace

// Fields without a flag are left untouched, so the caller passes a freshly built Options to get
// the defaults. Flags that only make sense together, such as --stages with --autoplay, are not
// checked against each other.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
    // Held as long long so that 2147483648 is compared, and refused, before the cast to int could
    // change it.
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    // An hour: any longer and a test or a player waits for an ad that never comes.
    constexpr float kMaxLatency = 3600;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances the loop's own index, so the value is not read again as a flag. It takes the
        // next argument whatever it looks like: in "--seed -5" the -5 arrives here and is turned
        // down by ToInt.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        float f = 0;
        // Only sets a field; parsing goes on, so a bad flag after --help is still an error.
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--soak")
            o.soak = true;
        else if (a == "--debug")
            o.debug = true;
        else if (a == "--frames") {
            if (!value(v)) return "--frames needs a number of frames";
            // Starting at 0 keeps -1, the mark for running until the player quits, out of reach of
            // the command line.
            if (!ToInt(v, 0, kIntMax, n))
                return Bad(a, v,
                           "the number of frames must be a whole number from 0 to " +
                               std::to_string(kIntMax));
            o.frames = static_cast<int>(n);
        } else if (a == "--stages") {
            if (!value(v)) return "--stages needs a number of stages";
            if (!ToInt(v, 1, kIntMax, n))
                return Bad(a, v,
                           "the number of stages must be a whole number from 1 to " +
                               std::to_string(kIntMax));
            o.stages = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return "--seed needs a non-negative number";
            if (!ToInt(v, 0, std::numeric_limits<long long>::max(), n))
                return Bad(a, v,
                           "the seed must be a whole number from 0 to " +
                               std::to_string(std::numeric_limits<long long>::max()));
            o.seed = static_cast<unsigned long long>(n);
            o.seedGiven = true;
        } else if (a == "--ad-fill") {
            if (!value(v)) return "--ad-fill needs a probability 0..1";
            if (!ToFloat(v, 0, 1, f))
                return Bad(a, v, "the fill must be a probability from 0 to 1");
            o.adFill = f;
            // Tells an explicit --ad-fill 1 from the untouched default, which is also 1; the usage
            // text gives --soak a different default.
            o.adFillGiven = true;
        } else if (a == "--ad-latency") {
            if (!value(v)) return "--ad-latency needs seconds";
            // The bound is cast to int in the message so that it reads 3600 and not 3600.000000.
            if (!ToFloat(v, 0, kMaxLatency, f))
                return Bad(a, v,
                           "the latency must be a number of seconds from 0 to " +
                               std::to_string(static_cast<int>(kMaxLatency)));
            o.adLatency = f;
        } else if (a == "--autoplay-accuracy") {
            if (!value(v)) return "--autoplay-accuracy needs a probability 0..1";
            if (!ToFloat(v, 0, 1, f))
                return Bad(a, v, "the accuracy must be a probability from 0 to 1");
            o.autoplayAccuracy = f;
        } else if (a == "--scene") {
            // An empty name is an error, not a request for the default, which value() has already
            // overwritten by then.
            if (!value(o.scene) || o.scene.empty()) return "--scene needs a scene name";
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--resources") {
            if (!value(o.resources) || o.resources.empty()) return "--resources needs a folder";
        } else if (a == "--locale") {
            if (!value(o.locale)) return "--locale needs a locale name";
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return "--script needs a file";
            o.scriptGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file";
        } else if (a == "--date") {
            // The assignment is also the test: an optional without a date counts as false, so a
            // missing value and an unreadable one share a message.
            if (!value(v) || !(o.date = daily::ParseDate(v)))
                return "--date needs a date YYYY-MM-DD";
        } else if (a == "--window") {
            if (!value(v)) return "--window needs a size such as 450x800";
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            // "450x800" splits at index 3 into 450 and 800; "450x800x2" fails because "800x2" has
            // text left over. The npos test must come first: with no x both substr calls return
            // the whole string, and "450" would pass as 450 by 450.
            if (x == std::string::npos || !ToInt(v.substr(0, x), 180, 8192, w) ||
                !ToInt(v.substr(x + 1), 320, 8192, h))
                return Bad(a, v,
                           "the size must be WIDTHxHEIGHT, at least 180x320 and at most 8192x8192");
            // Stored only after both halves pass, so a size never ends up half set.
            o.windowW = static_cast<int>(w);
            o.windowH = static_cast<int>(h);
        } else if (a == "--font") {
            if (!value(o.font)) return "--font needs a file";
        } else {
            return "unknown option " + a + " (see --help)";
        }
    }
    // Without a seed every launch draws its own choices and tiles; with one a run replays.
    if (!o.seedGiven) {
        std::random_device entropy;
        // The first draw fills the high 32 bits and the second the low ones. The cast comes before
        // the shift because moving a 32-bit value by 32 is undefined.
        o.seed = (static_cast<unsigned long long>(entropy()) << 32) ^ entropy();
    }
    return std::nullopt;
}
