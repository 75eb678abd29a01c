// The TVs found, as a person chooses from them: each address once, the
// ones that call themselves a TV first, no more than a few.

#include "found_tv_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an entry in which only the address, name and model vary. The other fields are the same
// for every entry, so when entries are compared only these three can differ.
FoundTv tv(const std::string &address, const std::string &name = "", const std::string &model = "")
{
    return {address, 55000, name, model, "192.168.1.34"};
}

// Reduces a choice to its addresses, in order, so the expectations can check order without
// spelling out the fixed fields.
std::vector<std::string> addressesOf(const std::vector<FoundTv> &tvs)
{
    std::vector<std::string> addresses;
    for (const FoundTv &found : tvs)
        addresses.push_back(found.address);
    return addresses;
}

// The table expects namesATv to be true when the name or the model holds "tv" as a whole word in
// any letter case, as in "Smart-tv 40" or "TV2". It expects false when the letters sit inside a
// longer word ("tvheadend", "ATV") or are split across the name and the model ("T" and "V").
TEST(FoundTvList, NamesThatSayTv)
{
    const struct {
        const char *name;
        const char *model;
        bool tv;
    } cases[] = {
        {"[TV] Living Room", "UE40D5500", true},
        {"Samsung LED TV", "", true},
        {"", "Smart-tv 40", true},
        {"TV2", "", true}, // a digit ends the word
        {"tvheadend", "", false},
        {"Kitchen ATV", "", false},
        {"Living Room", "UE40D5500", false},
        {"", "", false},
        {"T", "V", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.model);
        // Every row uses the same address, so only the name and the model decide.
        EXPECT_EQ(namesATv(tv("192.168.1.9", c.name, c.model)), c.tv);
    }
}

TEST(FoundTvList, TvsFirstThenByAddressNoMoreThanTheChoiceSize)
{
    const struct {
        const char *what;
        std::vector<FoundTv> added;
        std::vector<std::string> choice;
        std::size_t size;
    } cases[] = {
        {"by the addresses' numbers", {tv("192.168.1.10"), tv("192.168.1.9"), tv("10.0.0.200")},
            {"10.0.0.200", "192.168.1.9", "192.168.1.10"}, 3},
        {"those named TV first",
            {tv("192.168.1.2", "Speaker"), tv("192.168.1.50", "[TV] Hall"),
                tv("192.168.1.40", "", "Smart TV")},
            {"192.168.1.40", "192.168.1.50", "192.168.1.2"}, 3},
        {"the best three of five",
            {tv("10.0.0.5"), tv("10.0.0.4"), tv("10.0.0.9", "TV"), tv("10.0.0.1"), tv("10.0.0.3")},
            {"10.0.0.9", "10.0.0.1", "10.0.0.3"}, 5},
        {"each address once", {tv("10.0.0.5"), tv("10.0.0.5"), tv("10.0.0.4")},
            {"10.0.0.4", "10.0.0.5"}, 2},
        {"a later name makes a TV of it", {tv("10.0.0.5"), tv("10.0.0.4"), tv("10.0.0.5", "TV")},
            {"10.0.0.5", "10.0.0.4"}, 2},
        {"not an address last", {tv("tv.lan"), tv("10.0.0.4")}, {"10.0.0.4", "tv.lan"}, 2},
        {"nothing", {}, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh list per row, so nothing added in one case leaks into the next.
        FoundTvList list(3);
        for (const FoundTv &found : c.added)
            list.add(found);
        EXPECT_EQ(addressesOf(list.choice()), c.choice);
        EXPECT_EQ(list.size(), c.size);
    }
}

TEST(FoundTvList, TheFirstEntryCountsALaterOneFillsWhatItLacks)
{
    FoundTvList list(5);
    EXPECT_TRUE(list.add(tv("192.168.1.9", "", "M1")));
    // add() returns false for an address already known, whatever the new entry brings.
    EXPECT_FALSE(list.add(tv("192.168.1.9", "B", "M2")));
    EXPECT_FALSE(list.add(tv("192.168.1.9", "C", "")));
    // The first entry's model "M1" stays. Its empty name takes "B" from the first later entry, and
    // "C" is ignored because the name is no longer empty.
    EXPECT_EQ(list.choice(), std::vector<FoundTv> {tv("192.168.1.9", "B", "M1")});
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(list.choice().empty());
    // After clear() the same address counts as new again.
    EXPECT_TRUE(list.add(tv("192.168.1.9")));
}

// A flood of hits around one TV: the TV heads the choice, the choice stays
// small, every address counts once.
TEST(FoundTvList, TenThousandHitsAroundOneTv)
{
    FoundTvList list(20);
    for (int i = 0; i < 10000; ++i) {
        const std::string address
            = "10.1." + std::to_string(i / 250 + 1) + "." + std::to_string(i % 250 + 1);
        // "fake" holds no word "tv", so these entries never count as TVs.
        list.add(tv(address, "fake", "fake"));
        if (i == 7000)
            list.add(tv("10.1.200.9", "[TV] Living Room", "UE40D5500"));
        list.add(tv(address)); // reported twice
    }
    // 10000 distinct addresses plus the TV give 10001; the second report of each address adds
    // nothing.
    EXPECT_EQ(list.size(), 10001u);
    ASSERT_EQ(list.choice().size(), 20u);
    EXPECT_EQ(list.choice().front().address, "10.1.200.9");
    EXPECT_EQ(list.choice()[1].address, "10.1.1.1");
}

} // namespace
