// The mixer behind AudioSource: one music and a channel per source, silence without a device,
// and the game's encoded clips as the desktop decodes and plays them.
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/log.h"
#include "engine/services/resources.h"
#include "tests/engine/sdl/sdl_test_support.h"

namespace {

using namespace sdl_testing;

// The mixer without a window or an engine: it is handed the resources its clips are found in
// and the log it reports to.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::MakeTempFolder("sdl-audio");
        WriteTone(folder_ / "res" / "Audio" / "beep.wav", 0.3);
        WriteTone(folder_ / "res" / "Audio" / "tune.wav", 2.0);
        resources_.AddRoot(folder_ / "res");
        log_.SetEcho(false);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    engine::BackendServices Services() { return {&resources_, &log_}; }
    int LogLinesWith(const std::string& fragment) {
        int n = 0;
        for (auto& line : log_.Lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    fs::path folder_;
    engine::Resources resources_;
    engine::Log log_;
};

TEST_F(SdlAudioTest, OneMusicAtATimeAndAnEffectChannelPerSource) {
    ScopedEnv env;
    // SDL's file-writing driver stands in for a sound card and keeps real time.
    const fs::path out = folder_ / "out.raw";
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", out.string().c_str());
    engine::SdlAudio audio(Services());
    if (audio.silent()) {
        GTEST_SKIP() << "this SDL has no file audio driver";
    }

    audio.Play(1, "Audio/tune", true, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(1));
    audio.Play(2, "Audio/tune", true, 0.5f);
    EXPECT_TRUE(audio.IsPlaying(2));
    EXPECT_FALSE(audio.IsPlaying(1)) << "two musics at once";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    audio.Play(3, "Audio/beep", false, 1.0f);
    audio.Play(4, "Audio/beep", false, 0.25f);
    EXPECT_TRUE(audio.IsPlaying(3));
    EXPECT_TRUE(audio.IsPlaying(4)) << "a second source cut off the first";
    EXPECT_TRUE(audio.IsPlaying(2)) << "an effect stopped the music";

    // A one-shot on the source that plays the music replaces the music.
    audio.Play(2, "Audio/beep", false, 1.0f);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(audio.IsPlaying(2));

    audio.Stop(3);
    EXPECT_FALSE(audio.IsPlaying(3));
    EXPECT_TRUE(audio.IsPlaying(4));

    // A one-shot ends by itself.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (audio.IsPlaying(4) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(audio.IsPlaying(4));

    // A clip that is not there is reported once and plays nothing.
    audio.Play(5, "Audio/no_such_clip", false, 1.0f);
    audio.Play(5, "Audio/no_such_clip", false, 1.0f);
    EXPECT_FALSE(audio.IsPlaying(5));
    EXPECT_EQ(LogLinesWith("Audio/no_such_clip"), 1);

    // What was played reached the device.
    std::ifstream raw(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)),
                            std::istreambuf_iterator<char>());
    EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
}

TEST_F(SdlAudioTest, NoAudioDeviceMeansOneLogLineAndSilence) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    engine::SdlAudio audio(Services());
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(LogLinesWith("audio"), 1);
    audio.Play(1, "Audio/tune", true, 1.0f);
    audio.Play(2, "Audio/beep", false, 1.0f);
    audio.SetVolume(1, 0.3f);
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_FALSE(audio.IsPlaying(2));
    audio.Stop(1);
    EXPECT_EQ(LogLinesWith("audio"), 1);
}

// The game's own clips as the desktop plays them: the encoded files, decoded by the mixer, last as
// long as their WAV originals, start where they start and sound as loud.
struct DecodedClip {
    double seconds = 0;
    double rmsDb = -200;
    double onset = -1;  // seconds to the first sample above a whisper
};

DecodedClip Decode(const fs::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
    DecodedClip c;
    if (!chunk) return c;
    // The mixer was opened at 44.1 kHz, 16-bit stereo; both channels carry the mono clip.
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t frames = chunk->alen / 4;
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double v = s[2 * i] / 32768.0;
        sum += v * v;
        if (c.onset < 0 && std::abs(v) > 0.01) c.onset = i / 44100.0;
    }
    c.seconds = frames / 44100.0;
    if (frames > 0 && sum > 0) c.rmsDb = 10 * std::log10(sum / frames);
    Mix_FreeChunk(chunk);
    return c;
}

TEST(EncodedClips, TheMixerDecodesThemToTheLengthAndLevelOfTheOriginals) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << "this SDL_mixer cannot decode MP3";
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();

    const fs::path folder = fs::path(CHOSEONG_GENERATED_RESOURCES) / "Audio";
    std::uintmax_t encodedBytes = 0;
    bool any = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") continue;
        const fs::path mp3 = fs::path(entry.path()).replace_extension(".mp3");
        SCOPED_TRACE(mp3.filename().string());
        ASSERT_TRUE(fs::exists(mp3)) << "no encoded clip beside " << entry.path();
        any = true;
        encodedBytes += fs::file_size(mp3);
        const DecodedClip original = Decode(entry.path()), encoded = Decode(mp3);
        // A loop that came back longer would stall at its seam.
        EXPECT_NEAR(encoded.seconds, original.seconds, 0.002);
        EXPECT_NEAR(encoded.onset, original.onset, 0.002);
        EXPECT_NEAR(encoded.rmsDb, original.rmsDb, 1.0);
    }
    EXPECT_TRUE(any) << "no clips in " << folder;
    EXPECT_LT(encodedBytes, 300u * 1000u);

    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(EncodedClips, TheGamePlaysTheEncodedClips) {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "dummy");
    engine::Resources resources;
    resources.AddRoot(CHOSEONG_GENERATED_RESOURCES);
    engine::Log log;
    log.SetEcho(false);
    ASSERT_EQ(resources.FindAudio("Audio/bgm_main")->extension(), ".mp3");
    engine::SdlAudio audio({&resources, &log});
    ASSERT_FALSE(audio.silent());
    audio.Play(1, "Audio/bgm_main", true, 1.0f);
    audio.Play(2, "Audio/effect_win", false, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(1));
    EXPECT_TRUE(audio.IsPlaying(2));
    for (const std::string& line : log.Lines()) ADD_FAILURE() << line;
}

}  // namespace
