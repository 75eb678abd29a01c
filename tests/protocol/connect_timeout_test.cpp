// The connect timeout as a target gives it.

#include "send_target.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ConnectTimeout, OnlyWholeMillisecondsInRangeCount)
{
    const struct {
        QString text;
        std::optional<int> ms;
    } cases[] = {
        {u"3000"_s, 3000}, {u"100"_s, 100}, {u"60000"_s, 60000}, {u"0250"_s, 250}, {u"99"_s, {}},
        {u"60001"_s, {}}, {u"0"_s, {}}, {u""_s, {}}, {u"-500"_s, {}}, {u"+500"_s, {}},
        {u"1e3"_s, {}}, {u"1500.0"_s, {}}, {u"1 500"_s, {}}, {u"abc"_s, {}}, {u"99999999999"_s, {}},
        {u"٣٠٠٠"_s, {}}, // Arabic-Indic digits are no whole number here
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseConnectTimeout(c.text), c.ms) << c.text.toStdString();
}

} // namespace
