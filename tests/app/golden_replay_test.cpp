// A seeded headless run replays exactly: the same seed plays the same twenty stages to the same
// save record in the same number of frames, drawing the same screens on the way, whatever the
// machine's clock does meanwhile; and it is the run committed below, so a change of behaviour
// between two commits shows here too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "tests/support/game_fixture.h"

namespace {

// The committed run of seed 11. A commit that changes what the game does on purpose (a rule, a
// table, a screen's layout or texts) changes these: it updates them itself and says so in its
// message. Any other commit must leave them as they are.
constexpr long kGoldenFrames = 15102;
constexpr uint64_t kGoldenDrawn = 0x8e972bb2b3ee78d1ull;
constexpr uint64_t kGoldenRecord = 0x84ebb5db3ee158e3ull;

struct Replay {
    nlohmann::json record;
    long frames = 0;
    std::vector<std::string> lines;
    uint64_t drawn = 1469598103934665603ull;  // FNV-1a over every display list the bot saw
};

void Mix(uint64_t& h, const std::string& bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;
}

void MixDisplayList(uint64_t& h, const engine::DisplayList& list) {
    for (const engine::DrawCommand& c : list.commands) {
        Mix(h, std::to_string(static_cast<int>(c.kind)) + " " +
                   std::to_string(std::lround(c.rect.x)) + " " +
                   std::to_string(std::lround(c.rect.y)) + " " + c.sprite + " " + c.text);
    }
}

Replay Play(uint64_t seed) {
    const std::filesystem::path folder = testing_support::MakeTempFolder("replay");
    Replay r;
    {
        testing_support::HeadlessGame game(folder, seed);
        game.Start("Start");
        autoplay::BotSettings settings;
        settings.stages = 20;
        settings.seed = seed;
        settings.mischief = true;  // early-closed videos and Back presses take their own paths
        autoplay::Bot bot(game.engine(), game.driver(), settings);
        bot.onStageCleared = [&](const autoplay::Progress& p) {
            r.lines.push_back(autoplay::ProgressLine(p));
        };
        autoplay::Bot::State state;
        while ((state = bot.Step()) == autoplay::Bot::State::Playing)
            MixDisplayList(r.drawn, game.engine().displayList());
        EXPECT_EQ(state, autoplay::Bot::State::Finished) << bot.stallReason();
        r.frames = game.engine().frameCount();
        r.record = game.SavedRecord();
    }
    std::filesystem::remove_all(folder);
    // The local date and time of the last play is the one thing a replay cannot repeat.
    r.record.erase("LastGameTime");
    return r;
}

// The save record and the progress lines, hashed the way the display lists are.
uint64_t RecordHash(const Replay& r) {
    uint64_t h = 1469598103934665603ull;
    Mix(h, r.record.dump());
    for (const std::string& line : r.lines) Mix(h, line);
    return h;
}

std::string Hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(value));
    return text;
}

TEST(GoldenReplay, TwentySeededStagesReplayTheCommittedRunEveryTime) {
    const Replay first = Play(11);
    ASSERT_EQ(first.lines.size(), 20u);
    ASSERT_EQ(first.record.value("nowStage", 0), 21);
    const bool same = first.frames == kGoldenFrames && first.drawn == kGoldenDrawn &&
                      RecordHash(first) == kGoldenRecord;
    EXPECT_TRUE(same)
        << "the seeded run is not the committed one: this commit changes what the game does.\n"
           "If that is on purpose, put the new values at the top of this file in the same commit "
           "and say so in its message:\n"
        << "constexpr long kGoldenFrames = " << first.frames << ";\n"
        << "constexpr uint64_t kGoldenDrawn = " << Hex(first.drawn) << ";\n"
        << "constexpr uint64_t kGoldenRecord = " << Hex(RecordHash(first)) << ";\n"
        << "If not, the change has broken a behaviour that this run passes through.";
    const Replay second = Play(11);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.drawn, first.drawn) << "the same frames drew something else";
    EXPECT_EQ(second.lines, first.lines);
    EXPECT_EQ(second.record, first.record) << "first:\n"
                                           << first.record.dump() << "\nsecond:\n"
                                           << second.record.dump();
    // A different seed plays differently, so the comparison above is not of two empty runs.
    EXPECT_NE(Play(12).frames, first.frames);
}

}  // namespace
