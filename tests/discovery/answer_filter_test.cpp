// Which answers to a search count, and where a description may come from.

#include "answer_filter.h"

#include <gtest/gtest.h>

namespace {

// Every text given to this helper in these tests parses, and the optional result is dereferenced
// directly.
Ipv4 ip(const char *text)
{
    return *parseIpv4(text);
}

// A PC on two networks: 192.168.1.34/24 and 10.77.0.2/16.
const std::vector<InterfaceAddress> Own {
    {"eth0", ip("192.168.1.34"), ip("255.255.255.0")},
    {"eth1", ip("10.77.0.2"), ip("255.255.0.0")},
};

TEST(AnswerFilter, OnlySendersOnThePcsOwnSubnetsCount)
{
    const struct {
        const char *sender;
        bool counts;
    } cases[] = {
        {"192.168.1.33", true},
        {"192.168.1.1", true},
        {"192.168.1.254", true},
        {"10.77.200.9", true}, // anywhere in the /16
        {"192.168.2.33", false}, // the next subnet, behind a router
        {"192.168.0.33", false},
        {"10.78.0.9", false},
        {"8.8.8.8", false},
        {"172.16.0.1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sender);
        EXPECT_EQ(isOnOwnSubnet(ip(c.sender), Own), c.counts);
    }
    // With no interfaces, no sender counts.
    EXPECT_FALSE(isOnOwnSubnet(ip("192.168.1.33"), {})); // no network at all
}

TEST(AnswerFilter, ThePcsOwnAddressesAreKnownOnEveryNetwork)
{
    const struct {
        const char *address;
        bool own;
    } cases[] = {
        {"192.168.1.34", true},
        {"10.77.0.2", true}, // the other network's
        {"192.168.1.33", false},
        {"10.77.0.3", false},
        {"192.168.1.0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isOwnAddress(ip(c.address), Own), c.own);
    }
    EXPECT_FALSE(isOwnAddress(ip("192.168.1.34"), {}));
}

// descriptionToFetch refuses a LOCATION on the searched port, and one pointing at any of the PC's
// own addresses, even when the port is left out. Everything else goes to descriptionUrl, which
// also refuses a host other than the sender and an empty LOCATION.
TEST(AnswerFilter, NoDescriptionFromTheSearchedPortOrFromThePcItself)
{
    // The port that was searched, which a description may not be fetched from.
    constexpr std::uint16_t Searched = 55000;
    const struct {
        const char *what;
        const char *sender;
        const char *location;
        std::optional<DescriptionUrl> url;
    } cases[] = {
        {"a TV's own description", "192.168.1.33", "http://192.168.1.33:7676/d.xml",
            DescriptionUrl {ip("192.168.1.33"), 7676, "/d.xml"}},
        {"the remote-control port", "192.168.1.33", "http://192.168.1.33:55000/", std::nullopt},
        {"the remote-control port, another path", "192.168.1.33",
            "http://192.168.1.33:55000/description.xml", std::nullopt},
        {"the port next to it is fine", "192.168.1.33", "http://192.168.1.33:55001/d",
            DescriptionUrl {ip("192.168.1.33"), 55001, "/d"}},
        {"the PC itself, spoofed", "192.168.1.34", "http://192.168.1.34:631/", std::nullopt},
        {"the PC on its other network", "10.77.0.2", "http://10.77.0.2/", std::nullopt},
        {"the PC itself on port 80", "192.168.1.34", "http://192.168.1.34/d", std::nullopt},
        // What descriptionUrl() refuses stays refused.
        {"another host", "192.168.1.33", "http://192.168.1.40:7676/d", std::nullopt},
        {"no LOCATION", "192.168.1.33", "", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(descriptionToFetch(c.location, ip(c.sender), Searched, Own), c.url);
    }
    // Another searched port makes port 55000 a description's like any other.
    EXPECT_EQ(descriptionToFetch("http://192.168.1.33:55000/d", ip("192.168.1.33"), 56000, Own),
        (DescriptionUrl {ip("192.168.1.33"), 55000, "/d"}));
}

} // namespace
