// The description's HTTP exchange and the names read from it.

#include "device_description.h"
#include "http_response.h"

#include <gtest/gtest.h>

#include <ostream>

// The names as text when a comparison fails.
void PrintTo(const DeviceNames &names, std::ostream *out)
{
    *out << '{' << testing::PrintToString(names.name) << ", " << testing::PrintToString(names.model)
         << '}';
}

namespace {

constexpr Ipv4 Device = (192u << 24) | (168u << 16) | (1u << 8) | 33u;

// Wraps device elements in a whole description with an XML declaration. rootStart lets a case
// change the root's start tag: another namespace, none at all, or stray content placed before the
// device.
std::string description(const std::string &deviceElements,
    const std::string &rootStart = R"(<root xmlns="urn:schemas-upnp-org:device-1-0">)")
{
    return R"(<?xml version="1.0"?>)" + rootStart
        + "<specVersion><major>1</major><minor>0</minor></specVersion><device>" + deviceElements
        + "</device></root>";
}

TEST(DeviceDescription, TheRequestAsksForTheTargetOfThatHost)
{
    EXPECT_EQ(descriptionRequest({Device, 7676, "/smp_2_?a=b"}),
        std::string("GET /smp_2_?a=b HTTP/1.0\r\nHost: 192.168.1.33:7676\r\n"
                    "Connection: close\r\n\r\n"));
    EXPECT_EQ(descriptionRequest({Device, 80, "/"}),
        std::string("GET / HTTP/1.0\r\nHost: 192.168.1.33\r\nConnection: close\r\n\r\n"));
}

// httpResponseBody gives a body only for a 200 answer whose head is over. isCompleteHttpResponse
// is true only when a Content-Length is met, even on a 404. Without a usable length, or with
// chunked encoding, an answer is never complete, so the body runs to the connection's end.
TEST(DeviceDescription, TheBodyOfAnOkAnswer)
{
    const struct {
        const char *what;
        std::string response;
        std::optional<std::string> body;
        bool complete;
    } cases[] = {
        {"length given", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello", true},
        {"extra bytes beyond the length", "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nhello", "he",
            true},
        {"still arriving", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", "hello", false},
        {"no length: up to the end", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nhello", "hello", false},
        {"bad length ignored", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nhello", "hello",
            false},
        {"bare line feeds", "HTTP/1.0 200 OK\nContent-Length: 2\n\nhi", "hi", true},
        {"zero bytes kept", std::string("HTTP/1.0 200 OK\r\n\r\na\0b", 22), std::string("a\0b", 3),
            false},
        {"chunked anyway",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n "
            "world\r\n0\r\n\r\n",
            "hello world", false},
        {"chunked, cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhel",
            "hel", false},
        {"chunked, not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello", "",
            false},
        {"chunk size with 0x", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x5\r\nhello",
            "", false},
        {"chunk size with a sign",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n+5\r\nhello", "", false},
        {"chunk size with a blank inside",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1 0\r\nhello", "", false},
        {"chunk size in upper-case hex",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nB\r\nhello world\r\n0\r\n",
            "hello world", false},
        {"the same length twice",
            "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nhello", "hello",
            true},
        {"two different lengths",
            "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 2\r\n\r\nhello", std::nullopt,
            false},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", std::nullopt, true},
        {"headers not over", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", std::nullopt, false},
        {"no HTTP", "hello\r\n\r\nworld", std::nullopt, false},
        {"nothing", "", std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(httpResponseBody(c.response), c.body);
        EXPECT_EQ(isCompleteHttpResponse(c.response), c.complete);
    }
    const std::string huge(MaxDescriptionBytes + 100, 'x');
    // With no length given, the body is cut at MaxDescriptionBytes: the 100 extra bytes are
    // dropped.
    EXPECT_EQ(httpResponseBody("HTTP/1.0 200 OK\r\n\r\n" + huge)->size(), MaxDescriptionBytes);
}

// Whatever the pieces an answer comes in, the reader ends up where the whole
// answer takes it; it ends as soon as the answer is whole or cannot be read.
TEST(DeviceDescription, TheReaderTakesAnAnswerInAnyPieces)
{
    using State = HttpResponseReader::State;
    const struct {
        const char *what;
        std::string response;
        State state;
    } cases[] = {
        {"length given", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", State::Complete},
        {"bare line feeds", "HTTP/1.0 200 OK\nContent-Length: 2\n\nhi", State::Complete},
        {"no length", "HTTP/1.0 200 OK\r\n\r\nhello", State::Body},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n",
            State::Body},
        {"two different lengths",
            "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello",
            State::Failed},
        {"head not over", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", State::Head},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HttpResponseReader whole(MaxDescriptionBytes);
        EXPECT_EQ(whole.feed(c.response), c.state);
        // Pieces of 1, 2, 3 and 7 bytes split header names, line ends and chunk sizes at different
        // points; each way must reach the same state and body as the whole feed.
        for (const std::size_t piece : {1u, 2u, 3u, 7u}) {
            HttpResponseReader pieces(MaxDescriptionBytes);
            for (std::size_t at = 0; at < c.response.size(); at += piece)
                pieces.feed(c.response.substr(at, piece));
            EXPECT_EQ(pieces.state(), c.state) << piece;
            EXPECT_EQ(pieces.body(), whole.body()) << piece;
        }
    }
}

TEST(DeviceDescription, TheReaderKeepsNoMoreThanItsLimits)
{
    using State = HttpResponseReader::State;
    // A head that never ends.
    HttpResponseReader endless(MaxDescriptionBytes);
    endless.feed("HTTP/1.1 200 OK\r\n");
    // Each padding line is 23 bytes. The loop stops once the state leaves Head, so up to 2000
    // lines test that a head with no end fails and keeps no body.
    for (int i = 0; i < 2000 && endless.state() == State::Head; ++i)
        endless.feed("X-Padding: 0123456789\r\n");
    EXPECT_EQ(endless.state(), State::Failed);
    EXPECT_EQ(endless.body(), std::nullopt);

    // A body without a length stops at the limit.
    HttpResponseReader large(100);
    large.feed("HTTP/1.0 200 OK\r\n\r\n");
    EXPECT_EQ(large.feed(std::string(99, 'x')), State::Body);
    // The limit is 100: after 99 x's, only one of the 50 y's fits. Reaching the limit completes
    // the body, and later feeds add nothing, so the size stays at 100.
    EXPECT_EQ(large.feed(std::string(50, 'y')), State::Complete);
    EXPECT_EQ(large.body(), std::string(99, 'x') + 'y');
    EXPECT_EQ(large.feed("more"), State::Complete);
    EXPECT_EQ(large.body()->size(), 100u);
}

// Names come only from the root device's own friendlyName and modelName, under the UPnP device
// namespace or under none. Text is trimmed and collapsed, entities and CDATA are read, format
// characters are removed, and Latin-1 is turned into UTF-8.
TEST(DeviceDescription, NamesOfTheRootDevice)
{
    const std::string names
        = "<friendlyName>[TV] Living Room</friendlyName><modelName>UE40D5500</modelName>";
    const struct {
        const char *what;
        std::string xml;
        DeviceNames names;
    } cases[] = {
        {"plain", description(names), {"[TV] Living Room", "UE40D5500"}},
        {"prefixed namespace",
            R"(<u:root xmlns:u="urn:schemas-upnp-org:device-1-0"><u:device><u:modelName>M</u:modelName>)"
            "<u:friendlyName>N</u:friendlyName></u:device></u:root>",
            {"N", "M"}},
        {"no namespace at all", description(names, "<root>"), {"[TV] Living Room", "UE40D5500"}},
        {"another namespace is not ours", description(names, R"(<root xmlns="urn:example:other">)"),
            {}},
        {"embedded devices do not count",
            description("<deviceList><device><friendlyName>Inner</friendlyName>"
                        "<modelName>InnerModel</modelName></device></deviceList>"
                        "<friendlyName>Outer</friendlyName>"),
            {"Outer", {}}},
        {"elsewhere under the root does not count",
            description("",
                R"(<root xmlns="urn:schemas-upnp-org:device-1-0">)"
                "<friendlyName>Stray</friendlyName>"),
            {}},
        {"missing fields", description("<manufacturer>Vornek</manufacturer>"), {}},
        {"entities, blanks, line breaks and tabs",
            description("<friendlyName>\n  Tom &amp; Jerry\t&#10;TV  </friendlyName>"
                        "<modelName><![CDATA[D<5500>]]></modelName>"),
            {"Tom & Jerry TV", "D<5500>"}},
        {"carriage returns, C1 and Unicode line breaks, DEL; nothing but blanks",
            description("<friendlyName>A&#13;B&#x85;C\xE2\x80\xA8"
                        "D&#x7F;E\r\nF</friendlyName><modelName>&#9;&#10; </modelName>"),
            {"A B C D E F", {}}},
        {"format characters go: overrides, isolates, zero-width, soft hyphen, BOM",
            description("<friendlyName>TV \xE2\x80\xAE"
                        "evil.exe\xE2\x80\xAC&#x2068;&#x200B;&#xAD;&#xFEFF;!</friendlyName>"
                        "<modelName>&#x202E;</modelName>"),
            {"TV evil.exe!", {}}},
        {"a control character XML forbids ends the reading",
            description("<friendlyName>A&#1;B</friendlyName><modelName>M</modelName>"), {}},
        {"child elements inside a name are skipped",
            description("<friendlyName>A<b>B</b>C</friendlyName><modelName>M</modelName>"),
            {"AC", "M"}},
        {"first of two counts",
            description("<friendlyName>One</friendlyName><friendlyName>Two</friendlyName>"),
            {"One", {}}},
        {"UTF-8",
            description("<friendlyName>Salon \xC3\xA7"
                        "ay</friendlyName>"),
            {"Salon \xC3\xA7"
             "ay",
                {}}},
        {"Latin-1 declared",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><device>"
            "<friendlyName>Caf\xE9</friendlyName></device></root>",
            {"Caf\xC3\xA9", {}}},
        // Faults: what was read whole before them counts.
        {"cut short after the names", description(names).substr(0, description(names).size() - 10),
            {"[TV] Living Room", "UE40D5500"}},
        {"cut inside the model", description(names).substr(0, description(names).find("D5500")),
            {"[TV] Living Room", {}}},
        {"mismatched end tag", description("<friendlyName>A</modelName><modelName>M</modelName>"),
            {}},
        {"undeclared prefix", description("<x:friendlyName>N</x:friendlyName>"), {}},
        {"not XML", "HTTP/1.1 200 OK", {}},
        {"binary", std::string("\0\1\2<root>", 9), {}},
        {"empty", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readDeviceNames(c.xml), c.names);
    }
}

// A description holds its names itself: no entity it declares is expanded,
// nothing outside it is read, and a document that tries either gives no
// name at all rather than a part of one.
TEST(DeviceDescription, NoEntityBeyondTheDocument)
{
    const std::string names
        = "<friendlyName>[TV] Living Room</friendlyName><modelName>UE40D5500</modelName>";
    // Inserts the document type right after the "?>" of the XML declaration, which every
    // description built here begins with.
    const auto withDoctype = [](const std::string &doctype, const std::string &document) {
        const std::size_t afterDeclaration = document.find("?>") + 2;
        return document.substr(0, afterDeclaration) + doctype + document.substr(afterDeclaration);
    };
    // Five levels, each holding ten references to the one before, so e would stand for 10^4 copies
    // of "lol".
    const std::string laughs = R"(<!DOCTYPE root [<!ENTITY a "lol">)"
                               R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
                               R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">)"
                               R"(<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">)"
                               R"(<!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;">]>)";
    // A document type with no declarations is read as usual. Any entity declaration, even an
    // unused one, an external DTD or an undeclared reference gives empty names.
    const struct {
        const char *what;
        std::string xml;
        DeviceNames names;
    } cases[] = {
        {"a document type without entities is read",
            withDoctype("<!DOCTYPE root>", description(names)), {"[TV] Living Room", "UE40D5500"}},
        {"an entity of the document's own",
            withDoctype(R"(<!DOCTYPE root [<!ENTITY n "Evil">]>)",
                description("<friendlyName>&n;</friendlyName><modelName>M</modelName>")),
            {}},
        {"a declared entity, even unused",
            withDoctype(R"(<!DOCTYPE root [<!ENTITY n "x">]>)", description(names)), {}},
        {"a billion laughs", withDoctype(laughs, description("<friendlyName>&e;</friendlyName>")),
            {}},
        {"an external entity",
            withDoctype(R"(<!DOCTYPE root [<!ENTITY h SYSTEM "file:///etc/hostname">]>)",
                description("<friendlyName>&h;</friendlyName><modelName>M</modelName>")),
            {}},
        {"an external parameter entity",
            withDoctype(R"(<!DOCTYPE root [<!ENTITY % p SYSTEM "http://127.0.0.1:9/p.dtd"> %p;]>)",
                description(names)),
            {}},
        {"an entity of an external DTD, never read",
            withDoctype(R"(<!DOCTYPE root SYSTEM "http://127.0.0.1:9/d.dtd">)",
                description("<friendlyName>A&x;B</friendlyName><modelName>M</modelName>")),
            {}},
        {"an undeclared entity", description("<friendlyName>A&x;B</friendlyName>"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readDeviceNames(c.xml), c.names);
    }
}

TEST(DeviceDescription, NamesAreCutAndDescriptionsAreReadToTheLimit)
{
    const std::string longName(300, 'n');
    // A name longer than MaxDeviceNameLength keeps only its first MaxDeviceNameLength characters.
    EXPECT_EQ(readDeviceNames(description("<friendlyName>" + longName + "</friendlyName>")).name,
        longName.substr(0, MaxDeviceNameLength));
    const std::string cutNames[][2] = {
        // A character of two UTF-16 units that the limit would split goes whole.
        {std::string(MaxDeviceNameLength - 1, 'n') + "\U0001F4FA",
            std::string(MaxDeviceNameLength - 1, 'n')},
        // No blank is left at the end of the cut.
        {std::string(MaxDeviceNameLength - 1, 'n') + " tail",
            std::string(MaxDeviceNameLength - 1, 'n')},
    };
    for (const auto &[told, read] : cutNames) {
        EXPECT_EQ(readDeviceNames(description("<modelName>" + told + "</modelName>")).model, read);
    }

    // Names behind a large comment: found within the limit, not beyond it.
    const auto padded = [](std::size_t padding) {
        return description("<!--" + std::string(padding, 'x')
            + "-->"
              "<friendlyName>Far</friendlyName>");
    };
    EXPECT_EQ(readDeviceNames(padded(MaxDescriptionBytes - 1000)).name, "Far");
    EXPECT_EQ(readDeviceNames(padded(MaxDescriptionBytes)).name, "");
}

} // namespace
