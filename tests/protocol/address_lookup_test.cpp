#include "address_lookup.h"
#include "port_text.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(AddressLookup, PortTexts)
{
    const struct {
        QString text;
        std::optional<std::uint16_t> port;
    } cases[] = {
        // clang-format off
        {u"55000"_s, 55000}, {u""_s, 0},       {u"0"_s, 0},         {u"65535"_s, 65535},
        {u"http"_s, 80},     {u"ssh"_s, 22},   {u"65536"_s, {}},    {u"-1"_s, {}},
        {u"abc"_s, {}},      {u"55000x"_s, {}},   {u"+5"_s, {}},       {u" 5"_s, {}},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookUpPort(c.text), c.port) << c.text.toStdString();
}

// The one port rule: what each text is before any lookup.
TEST(AddressLookup, PortTextKinds)
{
    using Kind = PortText::Kind;
    const struct {
        QString text;
        Kind kind;
        std::uint16_t number = 0;
    } cases[] = {
        // clang-format off
        {u"55000"_s, Kind::Number, 55000}, {u"1"_s, Kind::Number, 1},
        {u"65535"_s, Kind::Number, 65535}, {u"0055000"_s, Kind::Number, 55000},
        {u""_s, Kind::NoPort},             {u"0"_s, Kind::NoPort},
        {u"00000"_s, Kind::NoPort},        {u"65536"_s, Kind::Invalid},
        {u"9999999999"_s, Kind::Invalid},  {u"http"_s, Kind::ServiceName},
        {u"tv-remote"_s, Kind::ServiceName}, {u"55000x"_s, Kind::ServiceName},
        {u"-1"_s, Kind::ServiceName},      {u"+5"_s, Kind::ServiceName},
        {u" 5"_s, Kind::Invalid},          {u"5 "_s, Kind::Invalid},
        {u"ht tp"_s, Kind::Invalid},       {u"h\tp"_s, Kind::Invalid},
        {u"\u0661"_s, Kind::Invalid},      // a digit of another script
        {u"caf\u00E9"_s, Kind::Invalid},  {QString(65, u'x'), Kind::Invalid},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const PortText read = readPortText(c.text);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.number, c.number);
    }
    EXPECT_EQ(lookUpService(u"http"_s), 80);
    EXPECT_EQ(lookUpService(u"no-such-service-here"_s), std::nullopt);
    EXPECT_EQ(lookUpService(u"80"_s), std::nullopt); // a number is no name
}

TEST(AddressLookup, HostTexts)
{
    const struct {
        QString text;
        HostKind kind;
    } cases[] = {
        // clang-format off
        {u""_s, HostKind::NoAddress},          {u"0.0.0.0"_s, HostKind::NoAddress},
        {u"127.0.0.1"_s, HostKind::DottedQuad}, {u"1.2.3"_s, HostKind::NoAddress},
        {u"1host"_s, HostKind::NoAddress},      {u"localhost"_s, HostKind::Name},
        {u" 127.0.0.1"_s, HostKind::Name},      {u"tv.example"_s, HostKind::Name},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(planHost(c.text).kind, c.kind) << c.text.toStdString();
    EXPECT_EQ(planHost(u"127.0.0.1"_s).address, htonl(INADDR_LOOPBACK));
}

// A control character makes no address of any text: the part before a NUL
// would otherwise be taken for the whole.
TEST(AddressLookup, ControlCharactersMakeNoAddressAndAreShownEscaped)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        // clang-format off
        {u"127.0.0.1\0.10.9.9.99"_s, u"127.0.0.1\\0.10.9.9.99"_s},
        {u"127.0.0.1\0"_s, u"127.0.0.1\\0"_s},
        {u"tv\x01.lan"_s, u"tv\\x01.lan"_s},
        {u"tv\t"_s, u"tv\\x09"_s},
        {u"\x1F" "tv"_s, u"\\x1Ftv"_s},
        {u"tv\x7F"_s, u"tv\\x7F"_s}, // DEL
        {u"tv\u0085"_s, u"tv\\x85"_s}, // NEL, a C1 control
        {u"\r\n"_s, u"\\x0D\\x0A"_s},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_TRUE(holdsControlCharacter(c.text));
        EXPECT_EQ(planHost(c.text).kind, HostKind::NoAddress);
        EXPECT_EQ(escapeControlCharacters(c.text), c.shown);
    }
    for (const QString &plain : {u"tv.lan"_s, u"192.168.1.33"_s, u"ağ-tv"_s, u"a b\\0"_s}) {
        EXPECT_FALSE(holdsControlCharacter(plain)) << plain.toStdString();
        EXPECT_EQ(escapeControlCharacters(plain), plain);
    }
}

} // namespace
