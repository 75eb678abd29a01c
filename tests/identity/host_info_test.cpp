#include "host_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Addresses as bytes and text; they are only formatted here, never used on
// a socket, so no test namespace is needed.
const AddressBytes Lan {192, 168, 1, 34}; // text only: no namespace needed
const std::string LanText = "192.168.1.34"; // text only: no namespace needed
const AddressBytes Office {10, 0, 0, 5}; // text only: no namespace needed
const std::string OfficeText = "10.0.0.5"; // text only: no namespace needed
const AddressBytes Loopback {127, 0, 0, 1};

TEST(FormatIpv4, DecimalBytesWithoutLeadingZeros)
{
    EXPECT_EQ(formatIpv4(Lan), LanText);
    EXPECT_EQ(formatIpv4(Office), OfficeText);
    EXPECT_EQ(formatIpv4(Loopback), "127.0.0.1");
    EXPECT_EQ(formatIpv4(AddressBytes {0, 0, 0, 0}), "0.0.0.0");
    EXPECT_EQ(formatIpv4(AddressBytes {255, 255, 255, 255}), "255.255.255.255");
}

// Stands in for the system: a host name given back the way gethostname() does
// (the name is cut to the buffer and fails when its terminating zero does not
// fit), or a fixed error code; and a fixed address list for that name alone.
struct FakeSystem {
    std::string name;
    int error = 0;
    std::vector<AddressBytes> addresses;
    std::optional<std::string> lookedUp;

    HostLookup lookup()
    {
        return {[this](std::span<char> buffer) {
                    if (error != 0)
                        return error;
                    const std::size_t withZero = name.size() + 1;
                    std::copy_n(name.c_str(), std::min(withZero, buffer.size()), buffer.begin());
                    return withZero > buffer.size() ? ENAMETOOLONG : 0;
                },
            [this](const std::string &asked) {
                lookedUp = asked;
                return asked == name ? addresses : std::vector<AddressBytes> {};
            }};
    }
};

const std::string OldHost = "old-host";
const std::string OldIpv4 = "old-ipv4";
const std::string OldReason = "old-reason";

struct HostCase {
    std::string what;
    std::string name;
    int error;
    std::vector<AddressBytes> addresses;
    bool expectedOk;
    std::string expectedHost;
    std::string expectedIpv4;
    std::string expectedReason;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const HostCase &c, std::ostream *out)
{
    *out << c.what;
}

class GetHostInfoTable : public ::testing::TestWithParam<HostCase> { };

TEST_P(GetHostInfoTable, SetsOutputsByTheRules)
{
    const HostCase &c = GetParam();
    FakeSystem system {c.name, c.error, c.addresses, std::nullopt};
    std::string host = OldHost;
    std::string ipv4 = OldIpv4;
    std::string reason = OldReason;

    EXPECT_EQ(getHostInfo(system.lookup(), host, ipv4, reason), c.expectedOk);
    EXPECT_EQ(host, c.expectedHost);
    EXPECT_EQ(ipv4, c.expectedIpv4);
    EXPECT_EQ(reason, c.expectedReason);
    if (host != OldHost) {
        ASSERT_TRUE(system.lookedUp.has_value());
        EXPECT_EQ(*system.lookedUp, host) << "the lookup asks for the host name";
    } else {
        EXPECT_FALSE(system.lookedUp.has_value()) << "no lookup without a host name";
    }
}

const std::string Name100(100, 'h');
const std::string Name101(101, 'h');
const std::string NoAddress = std::string(NoAddressReason);

const HostCase HostCases[] = {
    // clang-format off
    {"FirstAddressOfTheName", "telequill-pc", 0, {Lan, Office},
     true, "telequill-pc", LanText, OldReason},
    {"LoopbackFirstIsNotSkipped", "telequill-pc", 0, {Loopback, Lan},
     true, "telequill-pc", "127.0.0.1", OldReason},
    {"HundredCharacterNameIsWhole", Name100, 0, {Office},
     true, Name100, OfficeText, OldReason},
    {"LongerNameFailsWithReasonUntouched", Name101, 0, {Office},
     false, OldHost, std::string(), OldReason},
    {"InProgressHasItsReason", "pc", EINPROGRESS, {Office},
     false, OldHost, std::string(), "WSAEInProgress"},
    {"NetDownHasItsReason", "pc", ENETDOWN, {Office},
     false, OldHost, std::string(), "WSAENetDown"},
    {"OtherCodeLeavesReason", "pc", EFAULT, {Office},
     false, OldHost, std::string(), OldReason},
    {"NameWithoutAddressKeepsName", "lonely-pc", 0, {},
     false, "lonely-pc", std::string(), NoAddress},
    {"EntryWithEmptyAddress", "lonely-pc", 0, {{}},
     false, "lonely-pc", std::string(), NoAddress},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Cases, GetHostInfoTable, ::testing::ValuesIn(HostCases),
    [](const ::testing::TestParamInfo<HostCase> &tested) { return tested.param.what; });

} // namespace
