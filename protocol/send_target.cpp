#include "send_target.h"

namespace {
// More digits than an int holds without overflow are out of any range here.
constexpr std::size_t MaxDigits = 9;
} // namespace

std::optional<int> parseMilliseconds(std::string_view text, int minimum, int maximum)
{
    if (text.empty() || text.size() > MaxDigits)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') // also refuses signs, blanks and other scripts' digits
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<int> parseConnectTimeout(std::string_view text)
{
    return parseMilliseconds(text, MinConnectTimeoutMs, MaxConnectTimeoutMs);
}
