// The command line's seed and debug switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "choseong-quiz");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Options o;
    EXPECT_FALSE(ParseOptions(static_cast<int>(argv.size()), argv.data(), o));
    return o;
}

TEST(Options, EveryLaunchDrawsItsOwnSeedUnlessOneIsGiven) {
    // Two launches without --seed: the same seed twice would deal the same tiles and choices.
    const Options first = Parse({}), second = Parse({"--headless"});
    EXPECT_NE(first.seed, second.seed);
    EXPECT_NE(first.seed, 1u) << "the old fixed default";
    // A given seed replays.
    for (const char* seed : {"0", "1", "12345"})
        EXPECT_EQ(Parse({"--seed", seed}).seed, std::stoull(seed));
}

TEST(Options, DebugIsOffUnlessAsked) {
    EXPECT_FALSE(Parse({}).debug);
    EXPECT_TRUE(Parse({"--debug"}).debug);
}

}  // namespace
