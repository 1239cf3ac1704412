// The command line of choseong-quiz.
#pragma once

#include <optional>
#include <string>

#include "daily/calendar.h"

struct Options {
    bool help = false;
    bool headless = false;
    int frames = -1;  // -1: run until the player quits
    std::string scene = "Start";
    std::string dataDir;
    std::string resources;
    unsigned long long seed = 1;
    std::string locale;
    std::string script;
    bool scriptGiven = false;
    std::string screenshot;
    std::string font;
    float adFill = 1.0f;
    bool adFillGiven = false;
    float adLatency = 0.5f;
    bool autoplay = false;
    float autoplayAccuracy = 0.8f;
    int stages = -1;
    bool soak = false;
    bool debug = false;
    int windowW = 0, windowH = 0;  // 0: the default window
    bool seedGiven = false;
    std::optional<daily::Date> date;  // the daily set's date instead of today
};

// Parses argv; returns an error line for a bad flag or value.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& out);
extern const char* kUsage;
