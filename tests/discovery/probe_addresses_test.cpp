// The addresses probed when no TV answered the multicast search, and the
// order of the list a search ends with.

#include "found_tv_list.h"
#include "probe_addresses.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

namespace {

Ipv4 ip(const char *text)
{
    return *parseIpv4(text);
}

// The interface name is fixed; only the address and the netmask vary between cases.
InterfaceAddress on(const char *address, const char *netmask)
{
    return {"eth", ip(address), ip(netmask)};
}

// Both ends are included, in ascending numeric order.
std::vector<Ipv4> range(const char *first, const char *last)
{
    std::vector<Ipv4> all;
    for (Ipv4 a = ip(first); a <= ip(last); ++a)
        all.push_back(a);
    return all;
}

// Removes each occurrence of one address, here always the PC's own.
std::vector<Ipv4> without(std::vector<Ipv4> list, const char *address)
{
    std::erase(list, ip(address));
    return list;
}

TEST(ProbeAddresses, OwnSubnetsAtMostTheirSlash24)
{
    const struct {
        const char *what;
        std::vector<InterfaceAddress> interfaces;
        std::vector<Ipv4> expected;
    } cases[] = {
        {"a /24: all but network, broadcast and own", {on("192.168.1.34", "255.255.255.0")},
            without(range("192.168.1.1", "192.168.1.254"), "192.168.1.34")},
        {"a /16 gives the /24 around the PC only", {on("10.20.30.40", "255.255.0.0")},
            without(range("10.20.30.0", "10.20.30.255"), "10.20.30.40")},
        {"a /16 at its start keeps its network address out", {on("10.20.0.9", "255.255.0.0")},
            without(range("10.20.0.1", "10.20.0.255"), "10.20.0.9")},
        {"a /8 at its end keeps its broadcast address out", {on("10.255.255.1", "255.0.0.0")},
            without(range("10.255.255.0", "10.255.255.254"), "10.255.255.1")},
        {"a /30: the other host", {on("192.168.7.5", "255.255.255.252")}, {ip("192.168.7.6")}},
        {"a /31: both are hosts", {on("192.168.7.4", "255.255.255.254")}, {ip("192.168.7.5")}},
        {"a /32: nothing", {on("192.168.7.4", "255.255.255.255")}, {}},
        {"a /28 inside the /24", {on("172.16.5.20", "255.255.255.240")},
            without(range("172.16.5.17", "172.16.5.30"), "172.16.5.20")},
        {"two networks, both searched, in order",
            {on("192.168.2.2", "255.255.255.252"), on("10.0.0.1", "255.255.255.252")},
            {ip("10.0.0.2"), ip("192.168.2.1")}},
        {"two addresses in one subnet: each once, neither own",
            {on("192.168.3.1", "255.255.255.248"), on("192.168.3.2", "255.255.255.248")},
            range("192.168.3.3", "192.168.3.6")},
        {"one interface's own address is not probed from another",
            {on("192.168.4.1", "255.255.255.252"), on("192.168.4.2", "255.255.255.255")}, {}},
        {"no interface", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The whole vector is compared, so order and duplicates both count.
        EXPECT_EQ(probeAddresses(c.interfaces), c.expected);
    }
}

FoundTv tv(const char *address, const char *name = "", const char *model = "")
{
    return {address, 55000, name, model, "192.168.1.34"};
}

TEST(FoundTvList, SortedByTheAddressesNumbersEachOnce)
{
    const struct {
        const char *what;
        std::vector<FoundTv> found;
        std::vector<FoundTv> expected;
    } cases[] = {
        {"numbers, not text",
            {tv("192.168.1.10"), tv("192.168.1.9"), tv("10.0.0.200"), tv("192.168.1.100")},
            {tv("10.0.0.200"), tv("192.168.1.9"), tv("192.168.1.10"), tv("192.168.1.100")}},
        {"a duplicate: the first counts",
            {tv("192.168.1.9", "A", "M1"), tv("192.168.1.9", "B", "M2")},
            {tv("192.168.1.9", "A", "M1")}},
        {"a duplicate fills what the first lacks",
            {tv("192.168.1.9", "", "M1"), tv("192.168.1.9", "B", "M2"), tv("192.168.1.9", "C", "")},
            {tv("192.168.1.9", "B", "M1")}},
        {"not an address goes last", {tv("tv.lan"), tv("192.168.1.9")},
            {tv("192.168.1.9"), tv("tv.lan")}},
        {"nothing", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sortedByAddress(c.found), c.expected);
    }
}

TEST(Ipv4Address, StrictDottedQuadsOnly)
{
    EXPECT_EQ(parseIpv4("192.168.1.33"), 0xC0A80121u);
    EXPECT_EQ(parseIpv4("0.0.0.0"), 0u);
    EXPECT_EQ(parseIpv4("255.255.255.255"), 0xFFFFFFFFu);
    // The explicit length keeps the NUL inside the view; the literal alone would end before it.
    const std::string_view zeroAtTheEnd("1.2.3.4\0", 8);
    for (const std::string_view bad :
        {"192.168.1"sv, "192.168.1.256"sv, "192.168.01.1"sv, " 192.168.1.1"sv, "192.168.1.1 "sv,
            "3232235809"sv, zeroAtTheEnd, "1.2.3.4.5"sv, "tv"sv, ""sv, "1.2.3.\u0664"sv}) {
        EXPECT_FALSE(parseIpv4(bad)) << bad;
    }
    EXPECT_EQ(ipv4Text(0xC0A80121u), "192.168.1.33");
    EXPECT_EQ(ipv4Text(0x0A000005u), "10.0.0.5");
}

} // namespace
