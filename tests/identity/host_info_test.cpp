#include "host_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Addresses as bytes and text; they are only formatted here, never used on
// a socket, so no test namespace is needed.
const AddressBytes Lan {192, 168, 1, 34}; // text only: no namespace needed
const QString LanText = u"192.168.1.34"_s; // text only: no namespace needed
const AddressBytes Office {10, 0, 0, 5}; // text only: no namespace needed
const QString OfficeText = u"10.0.0.5"_s; // text only: no namespace needed
const AddressBytes Loopback {127, 0, 0, 1};

TEST(FormatIpv4, DecimalBytesWithoutLeadingZeros)
{
    EXPECT_EQ(formatIpv4(Lan), LanText);
    EXPECT_EQ(formatIpv4(Office), OfficeText);
    EXPECT_EQ(formatIpv4(Loopback), u"127.0.0.1"_s);
    EXPECT_EQ(formatIpv4(AddressBytes {0, 0, 0, 0}), u"0.0.0.0"_s);
    EXPECT_EQ(formatIpv4(AddressBytes {255, 255, 255, 255}), u"255.255.255.255"_s);
}

// Stands in for the system: a host name given back the way gethostname() does
// (the name is cut to the buffer and fails when its terminating zero does not
// fit), or a fixed error code; and a fixed address list for that name alone.
struct FakeSystem {
    std::string name;
    int error = 0;
    std::vector<AddressBytes> addresses;
    std::optional<QByteArray> lookedUp;

    HostLookup lookup()
    {
        return {[this](std::span<char> buffer) {
                    if (error != 0)
                        return error;
                    const std::size_t withZero = name.size() + 1;
                    std::copy_n(name.c_str(), std::min(withZero, buffer.size()), buffer.begin());
                    return withZero > buffer.size() ? ENAMETOOLONG : 0;
                },
            [this](const QByteArray &asked) {
                lookedUp = asked;
                return asked == QByteArray::fromStdString(name) ? addresses
                                                                : std::vector<AddressBytes> {};
            }};
    }
};

const QString OldHost = u"old-host"_s;
const QString OldIpv4 = u"old-ipv4"_s;
const QString OldReason = u"old-reason"_s;

struct HostCase {
    std::string what;
    std::string name;
    int error;
    std::vector<AddressBytes> addresses;
    bool expectedOk;
    QString expectedHost;
    QString expectedIpv4;
    QString expectedReason;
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
    QString host = OldHost;
    QString ipv4 = OldIpv4;
    QString reason = OldReason;

    EXPECT_EQ(getHostInfo(system.lookup(), host, ipv4, reason), c.expectedOk);
    EXPECT_EQ(host, c.expectedHost);
    EXPECT_EQ(ipv4, c.expectedIpv4);
    EXPECT_EQ(reason, c.expectedReason);
    if (host != OldHost) {
        ASSERT_TRUE(system.lookedUp.has_value());
        EXPECT_EQ(*system.lookedUp, host.toLocal8Bit()) << "the lookup asks for the host name";
    } else {
        EXPECT_FALSE(system.lookedUp.has_value()) << "no lookup without a host name";
    }
}

const std::string Name100(100, 'h');
const std::string Name101(101, 'h');
const QString NoAddress = NoAddressReason.toString();

const HostCase HostCases[] = {
    // clang-format off
    {"FirstAddressOfTheName", "telequill-pc", 0, {Lan, Office},
     true, u"telequill-pc"_s, LanText, OldReason},
    {"LoopbackFirstIsNotSkipped", "telequill-pc", 0, {Loopback, Lan},
     true, u"telequill-pc"_s, u"127.0.0.1"_s, OldReason},
    {"HundredCharacterNameIsWhole", Name100, 0, {Office},
     true, QString::fromStdString(Name100), OfficeText, OldReason},
    {"LongerNameFailsWithReasonUntouched", Name101, 0, {Office},
     false, OldHost, QString(), OldReason},
    {"InProgressHasItsReason", "pc", EINPROGRESS, {Office},
     false, OldHost, QString(), u"WSAEInProgress"_s},
    {"NetDownHasItsReason", "pc", ENETDOWN, {Office},
     false, OldHost, QString(), u"WSAENetDown"_s},
    {"OtherCodeLeavesReason", "pc", EFAULT, {Office},
     false, OldHost, QString(), OldReason},
    {"NameWithoutAddressKeepsName", "lonely-pc", 0, {},
     false, u"lonely-pc"_s, QString(), NoAddress},
    {"EntryWithEmptyAddress", "lonely-pc", 0, {{}},
     false, u"lonely-pc"_s, QString(), NoAddress},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Cases, GetHostInfoTable, ::testing::ValuesIn(HostCases),
    [](const ::testing::TestParamInfo<HostCase> &tested) { return tested.param.what; });

} // namespace
