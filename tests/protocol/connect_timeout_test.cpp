// The connect timeout as a target gives it.

#include "send_target.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ConnectTimeout, OnlyWholeMillisecondsInRangeCount)
{
    const struct {
        std::string text;
        std::optional<int> ms;
    } cases[] = {
        {"3000", 3000}, {"100", 100}, {"60000", 60000}, {"0250", 250}, {"99", {}}, {"60001", {}},
        {"0", {}}, {"", {}}, {"-500", {}}, {"+500", {}}, {"1e3", {}}, {"1500.0", {}}, {"1 500", {}},
        {"abc", {}}, {"99999999999", {}},
        {"٣٠٠٠", {}}, // Arabic-Indic digits are no whole number here
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseConnectTimeout(c.text), c.ms) << c.text;
}

} // namespace
