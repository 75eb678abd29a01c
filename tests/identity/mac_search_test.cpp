/*
 * Tests MAC text formatting and the interface search. findMacAddress gets a count of listed
 * interfaces and a callback that answers for one index. The table cases fix where the search stops
 * and what text it returns. The test's callback records each index it is asked for, answers from
 * the case's answers vector and fails beyond its end. When that vector covers exactly the listed
 * interfaces, the same answers also go as a span to the list form, which must give the same text.
 */
#include "mac_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr MacAddress Zero {};
constexpr MacAddress Real {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
constexpr MacAddress Other {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

constexpr MacQuery answer(const MacAddress &mac)
{
    return {true, mac};
}
constexpr MacQuery Failed {};

TEST(FormatMac, UpperCaseHexPairsJoinedByDash)
{
    // Each byte becomes two upper-case hex digits joined by '-', so 0x1A gives "1A" and 0x09 keeps
    // its leading zero as "09".
    EXPECT_EQ(formatMac(Real), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(formatMac(Zero), ZeroMacText);
    EXPECT_EQ(formatMac({0xFF, 0xEE, 0x0A, 0x09, 0x10, 0x01}), "FF-EE-0A-09-10-01");
}

struct SearchCase {
    std::string what;
    std::size_t listed; // interfaces the system lists
    std::vector<MacQuery> answers; // query i answers answers[i]; beyond: fails
    std::string expected;
    // Counts calls to the callback. It can exceed listed: with none listed the first interface is
    // still asked once.
    std::size_t expectedQueries;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const SearchCase &c, std::ostream *out)
{
    *out << c.what;
}

class FindMacAddressTable : public ::testing::TestWithParam<SearchCase> { };

TEST_P(FindMacAddressTable, StopsAtTheRightInterface)
{
    const SearchCase &c = GetParam();
    std::vector<std::size_t> queried;
    const std::string text = findMacAddress(c.listed, [&](std::size_t index) {
        queried.push_back(index);
        return index < c.answers.size() ? c.answers[index] : Failed;
    });
    EXPECT_EQ(text, c.expected);
    ASSERT_EQ(queried.size(), c.expectedQueries);
    for (std::size_t i = 0; i < queried.size(); ++i)
        EXPECT_EQ(queried[i], i) << "interfaces are queried in the listed order";

    // The list form sees only the answers, so it is compared just when their count equals listed.
    // "OnlyListedInterfacesAreQueried" lists 1 with 2 answers and is left out here.
    if (c.listed == c.answers.size()) {
        EXPECT_EQ(findMacAddress(std::span<const MacQuery>(c.answers)), c.expected)
            << "the list form agrees";
    }
}

// In "FirstRealAfterZerosWins", queries 0 and 1 give zero and query 2 gives Other, which ends the
// search after 3 calls even though Real comes next.
const SearchCase SearchCases[] = {
    {"ZeroThenRealGivesReal", 2, {answer(Zero), answer(Real)}, "00-1A-2B-3C-4D-5E", 2},
    {"FirstRealEndsTheSearch", 2, {answer(Real), answer(Other)}, "00-1A-2B-3C-4D-5E", 1},
    {"FirstRealAfterZerosWins", 4, {answer(Zero), answer(Zero), answer(Other), answer(Real)},
        "02-11-22-33-44-55", 3},
    {"FirstFailsGivesEmptyAndQueriesNoMore", 3, {Failed, answer(Real), answer(Other)}, {}, 1},
    {"NoneListedQueriesOneThatFails", 0, {}, {}, 1},
    {"NoneListedStillQueriesTheFirst", 0, {answer(Real)}, "00-1A-2B-3C-4D-5E", 1},
    {"AllZeroGivesZeroText", 3, {answer(Zero), answer(Zero), answer(Zero)},
        std::string(ZeroMacText), 3},
    {"FailureAfterZeroKeepsZeroText", 2, {answer(Zero), Failed}, std::string(ZeroMacText), 2},
    // A failed query leaves the all-zero text, and that text lets the search go on.
    {"FailureAfterZeroStillSearchesOn", 3, {answer(Zero), Failed, answer(Real)},
        "00-1A-2B-3C-4D-5E", 3},
    {"OnlyListedInterfacesAreQueried", 1, {answer(Zero), answer(Real)}, std::string(ZeroMacText),
        1},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindMacAddressTable, ::testing::ValuesIn(SearchCases),
    [](const ::testing::TestParamInfo<SearchCase> &tested) { return tested.param.what; });

} // namespace
