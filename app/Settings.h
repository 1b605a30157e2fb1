#pragma once
// The player's settings kept between runs: the colour theme and the options. A small
// "key=value" text; unknown keys are skipped and a value out of range keeps its
// default, so a damaged file costs the player nothing but the damaged line.
#include <string>
#include <string_view>

struct TSettings {
    int Theme = 0;             // 0..8
    bool KeepMarks = false;    // marks kept up to date as digits come and go
    int SplashDay = 0;         // yyyymmdd of the last full splash; 0: none yet

    bool operator==(const TSettings&) const = default;
};

std::string FormatSettings(const TSettings& settings);
TSettings ParseSettings(std::string_view text);
