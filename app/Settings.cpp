#include "app/Settings.h"

std::string FormatSettings(const TSettings& s) {
    return "theme=" + std::to_string(s.Theme) + "\nkeep-marks=" + (s.KeepMarks ? "1" : "0") +
           "\nsplash-day=" + std::to_string(s.SplashDay) + "\n";
}

TSettings ParseSettings(std::string_view text) {
    TSettings s;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "theme" && value.size() == 1 && value[0] >= '0' && value[0] <= '8')
            s.Theme = value[0] - '0';
        else if (key == "keep-marks" && (value == "0" || value == "1"))
            s.KeepMarks = value == "1";
        else if (key == "splash-day" && value.size() == 8 &&
                 value.find_first_not_of("0123456789") == std::string_view::npos)
            s.SplashDay = std::stoi(std::string(value));
    }
    return s;
}
