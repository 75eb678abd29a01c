#include "address_lookup.h"
#include "port_text.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

TEST(AddressLookup, PortTexts)
{
    const struct {
        std::string text;
        std::optional<std::uint16_t> port;
    } cases[] = {
        // clang-format off
        {"55000"s, 55000}, {""s, 0},       {"0"s, 0},         {"65535"s, 65535},
        {"http"s, 80},     {"ssh"s, 22},   {"65536"s, {}},    {"-1"s, {}},
        {"abc"s, {}},      {"55000x"s, {}},   {"+5"s, {}},       {" 5"s, {}},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookUpPort(c.text), c.port) << c.text;
}

// The one port rule: what each text is before any lookup.
TEST(AddressLookup, PortTextKinds)
{
    using Kind = PortText::Kind;
    const struct {
        std::string text;
        Kind kind;
        std::uint16_t number = 0;
    } cases[] = {
        // clang-format off
        {"55000"s, Kind::Number, 55000}, {"1"s, Kind::Number, 1},
        {"65535"s, Kind::Number, 65535}, {"0055000"s, Kind::Number, 55000},
        {""s, Kind::NoPort},             {"0"s, Kind::NoPort},
        {"00000"s, Kind::NoPort},        {"65536"s, Kind::Invalid},
        {"9999999999"s, Kind::Invalid},  {"http"s, Kind::ServiceName},
        {"tv-remote"s, Kind::ServiceName}, {"55000x"s, Kind::ServiceName},
        {"-1"s, Kind::ServiceName},      {"+5"s, Kind::ServiceName},
        {" 5"s, Kind::Invalid},          {"5 "s, Kind::Invalid},
        {"ht tp"s, Kind::Invalid},       {"h\tp"s, Kind::Invalid},
        {"\u0661"s, Kind::Invalid},      // a digit of another script
        {"caf\u00E9"s, Kind::Invalid},  {std::string(65, 'x'), Kind::Invalid},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const PortText read = readPortText(c.text);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.number, c.number);
    }
    EXPECT_EQ(lookUpService("http"s), 80);
    EXPECT_EQ(lookUpService("no-such-service-here"s), std::nullopt);
    EXPECT_EQ(lookUpService("80"s), std::nullopt); // a number is no name
}

TEST(AddressLookup, HostTexts)
{
    const struct {
        std::string text;
        HostKind kind;
    } cases[] = {
        // clang-format off
        {""s, HostKind::NoAddress},          {"0.0.0.0"s, HostKind::NoAddress},
        {"127.0.0.1"s, HostKind::DottedQuad}, {"1.2.3"s, HostKind::NoAddress},
        {"1host"s, HostKind::NoAddress},      {"localhost"s, HostKind::Name},
        {" 127.0.0.1"s, HostKind::Name},      {"tv.example"s, HostKind::Name},
        // A digit of another script: meant as an address, never a name the
        // resolver might map onto one.
        {"\u0661.2.3.4"s, HostKind::NoAddress}, {"\uFF11\uFF12\uFF17.0.0.1"s, HostKind::NoAddress},
        {"\u00E9t\u00E9.tv"s, HostKind::Name},   {"\xFF" "tv"s, HostKind::Name},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(planHost(c.text).kind, c.kind) << c.text;
    EXPECT_EQ(planHost("127.0.0.1"s).address, htonl(INADDR_LOOPBACK));
}

// A control character makes no address of any text: the part before a NUL
// would otherwise be taken for the whole.
TEST(AddressLookup, ControlCharactersMakeNoAddressAndAreShownEscaped)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        // clang-format off
        {"127.0.0.1\0.10.9.9.99"s, "127.0.0.1\\0.10.9.9.99"s},
        {"127.0.0.1\0"s, "127.0.0.1\\0"s},
        {"tv\x01.lan"s, "tv\\x01.lan"s},
        {"tv\t"s, "tv\\x09"s},
        {"\x1F" "tv"s, "\\x1Ftv"s},
        {"tv\x7F"s, "tv\\x7F"s}, // DEL
        {"tv\u0085"s, "tv\\x85"s}, // NEL, a C1 control
        {"\r\n"s, "\\x0D\\x0A"s},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_TRUE(holdsControlCharacter(c.text));
        EXPECT_EQ(planHost(c.text).kind, HostKind::NoAddress);
        EXPECT_EQ(escapeControlCharacters(c.text), c.shown);
    }
    for (const std::string &plain : {"tv.lan"s, "192.168.1.33"s, "ağ-tv"s, "a b\\0"s}) {
        EXPECT_FALSE(holdsControlCharacter(plain)) << plain;
        EXPECT_EQ(escapeControlCharacters(plain), plain);
    }
}

} // namespace
