#include "send_target.h"

namespace {
// More digits than an int holds without overflow are out of any range here.
constexpr qsizetype MaxDigits = 9;
} // namespace

std::optional<int> parseMilliseconds(const QString &text, int minimum, int maximum)
{
    if (text.isEmpty() || text.size() > MaxDigits)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') // also refuses signs, blanks and other scripts' digits
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<int> parseConnectTimeout(const QString &text)
{
    return parseMilliseconds(text, MinConnectTimeoutMs, MaxConnectTimeoutMs);
}
