#pragma once

#include <string_view>

namespace faketv {

// The text without the blanks at its ends, as the command line's values are read.
inline std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

} // namespace faketv
