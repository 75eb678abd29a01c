// The description's HTTP exchange and the names read from it.

#include "device_description.h"
#include "http_response.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr Ipv4 Device = (192u << 24) | (168u << 16) | (1u << 8) | 33u;

QByteArray description(const QByteArray &deviceElements,
    const QByteArray &rootStart = R"(<root xmlns="urn:schemas-upnp-org:device-1-0">)")
{
    return R"(<?xml version="1.0"?>)" + rootStart
        + "<specVersion><major>1</major><minor>0</minor></specVersion><device>" + deviceElements
        + "</device></root>";
}

TEST(DeviceDescription, TheRequestAsksForTheTargetOfThatHost)
{
    EXPECT_EQ(descriptionRequest({Device, 7676, "/smp_2_?a=b"}),
        QByteArray("GET /smp_2_?a=b HTTP/1.0\r\nHost: 192.168.1.33:7676\r\n"
                   "Connection: close\r\n\r\n"));
    EXPECT_EQ(descriptionRequest({Device, 80, "/"}),
        QByteArray("GET / HTTP/1.0\r\nHost: 192.168.1.33\r\nConnection: close\r\n\r\n"));
}

TEST(DeviceDescription, TheBodyOfAnOkAnswer)
{
    const struct {
        const char *what;
        QByteArray response;
        std::optional<QByteArray> body;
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
        {"zero bytes kept", QByteArray("HTTP/1.0 200 OK\r\n\r\na\0b", 22), QByteArray("a\0b", 3),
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
    const QByteArray huge(MaxDescriptionBytes + 100, 'x');
    EXPECT_EQ(httpResponseBody("HTTP/1.0 200 OK\r\n\r\n" + huge)->size(), MaxDescriptionBytes);
}

// Whatever the pieces an answer comes in, the reader ends up where the whole
// answer takes it; it ends as soon as the answer is whole or cannot be read.
TEST(DeviceDescription, TheReaderTakesAnAnswerInAnyPieces)
{
    using State = HttpResponseReader::State;
    const struct {
        const char *what;
        QByteArray response;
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
        for (const qsizetype piece : {1, 2, 3, 7}) {
            HttpResponseReader pieces(MaxDescriptionBytes);
            for (qsizetype at = 0; at < c.response.size(); at += piece)
                pieces.feed(c.response.sliced(at, std::min(piece, c.response.size() - at)));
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
    for (int i = 0; i < 2000 && endless.state() == State::Head; ++i)
        endless.feed("X-Padding: 0123456789\r\n");
    EXPECT_EQ(endless.state(), State::Failed);
    EXPECT_EQ(endless.body(), std::nullopt);

    // A body without a length stops at the limit.
    HttpResponseReader large(100);
    large.feed("HTTP/1.0 200 OK\r\n\r\n");
    EXPECT_EQ(large.feed(QByteArray(99, 'x')), State::Body);
    EXPECT_EQ(large.feed(QByteArray(50, 'y')), State::Complete);
    EXPECT_EQ(large.body(), QByteArray(99, 'x') + 'y');
    EXPECT_EQ(large.feed("more"), State::Complete);
    EXPECT_EQ(large.body()->size(), 100);
}

TEST(DeviceDescription, NamesOfTheRootDevice)
{
    const QByteArray names
        = "<friendlyName>[TV] Living Room</friendlyName><modelName>UE40D5500</modelName>";
    const struct {
        const char *what;
        QByteArray xml;
        DeviceNames names;
    } cases[] = {
        {"plain", description(names), {u"[TV] Living Room"_s, u"UE40D5500"_s}},
        {"prefixed namespace",
            R"(<u:root xmlns:u="urn:schemas-upnp-org:device-1-0"><u:device><u:modelName>M</u:modelName>)"
            "<u:friendlyName>N</u:friendlyName></u:device></u:root>",
            {u"N"_s, u"M"_s}},
        {"no namespace at all", description(names, "<root>"),
            {u"[TV] Living Room"_s, u"UE40D5500"_s}},
        {"another namespace is not ours", description(names, R"(<root xmlns="urn:example:other">)"),
            {}},
        {"embedded devices do not count",
            description("<deviceList><device><friendlyName>Inner</friendlyName>"
                        "<modelName>InnerModel</modelName></device></deviceList>"
                        "<friendlyName>Outer</friendlyName>"),
            {u"Outer"_s, {}}},
        {"elsewhere under the root does not count",
            description("",
                R"(<root xmlns="urn:schemas-upnp-org:device-1-0">)"
                "<friendlyName>Stray</friendlyName>"),
            {}},
        {"missing fields", description("<manufacturer>Vornek</manufacturer>"), {}},
        {"entities, blanks, line breaks and tabs",
            description("<friendlyName>\n  Tom &amp; Jerry\t&#10;TV  </friendlyName>"
                        "<modelName><![CDATA[D<5500>]]></modelName>"),
            {u"Tom & Jerry TV"_s, u"D<5500>"_s}},
        {"carriage returns, C1 and Unicode line breaks, DEL; nothing but blanks",
            description("<friendlyName>A&#13;B&#x85;C\xE2\x80\xA8"
                        "D&#x7F;E\r\nF</friendlyName><modelName>&#9;&#10; </modelName>"),
            {u"A B C D E F"_s, {}}},
        {"format characters go: overrides, isolates, zero-width, soft hyphen, BOM",
            description("<friendlyName>TV \xE2\x80\xAE"
                        "evil.exe\xE2\x80\xAC&#x2068;&#x200B;&#xAD;&#xFEFF;!</friendlyName>"
                        "<modelName>&#x202E;</modelName>"),
            {u"TV evil.exe!"_s, {}}},
        {"a control character XML forbids ends the reading",
            description("<friendlyName>A&#1;B</friendlyName><modelName>M</modelName>"), {}},
        {"child elements inside a name are skipped",
            description("<friendlyName>A<b>B</b>C</friendlyName><modelName>M</modelName>"),
            {u"AC"_s, u"M"_s}},
        {"first of two counts",
            description("<friendlyName>One</friendlyName><friendlyName>Two</friendlyName>"),
            {u"One"_s, {}}},
        {"UTF-8",
            description("<friendlyName>Salon \xC3\xA7"
                        "ay</friendlyName>"),
            {u"Salon çay"_s, {}}},
        {"Latin-1 declared",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><device>"
            "<friendlyName>Caf\xE9</friendlyName></device></root>",
            {u"Café"_s, {}}},
        // Faults: what was read whole before them counts.
        {"cut short after the names", description(names).chopped(10),
            {u"[TV] Living Room"_s, u"UE40D5500"_s}},
        {"cut inside the model", description(names).left(description(names).indexOf("D5500")),
            {u"[TV] Living Room"_s, {}}},
        {"mismatched end tag", description("<friendlyName>A</modelName><modelName>M</modelName>"),
            {}},
        {"undeclared prefix", description("<x:friendlyName>N</x:friendlyName>"), {}},
        {"not XML", "HTTP/1.1 200 OK", {}},
        {"binary", QByteArray("\0\1\2<root>", 9), {}},
        {"empty", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readDeviceNames(c.xml), c.names);
    }
}

TEST(DeviceDescription, NamesAreCutAndDescriptionsAreReadToTheLimit)
{
    const QString longName(300, u'n');
    EXPECT_EQ(
        readDeviceNames(description("<friendlyName>" + longName.toLatin1() + "</friendlyName>"))
            .name,
        longName.left(MaxDeviceNameLength));
    const QString cutNames[][2] = {
        // A character of two UTF-16 units that the limit would split goes whole.
        {QString(MaxDeviceNameLength - 1, u'n') + u"\U0001F4FA"_s,
            QString(MaxDeviceNameLength - 1, u'n')},
        // No blank is left at the end of the cut.
        {QString(MaxDeviceNameLength - 1, u'n') + u" tail"_s,
            QString(MaxDeviceNameLength - 1, u'n')},
    };
    for (const auto &[told, read] : cutNames) {
        EXPECT_EQ(
            readDeviceNames(description("<modelName>" + told.toUtf8() + "</modelName>")).model,
            read);
    }

    // Names behind a large comment: found within the limit, not beyond it.
    const auto padded = [](qsizetype padding) {
        return description("<!--" + QByteArray(padding, 'x')
            + "-->"
              "<friendlyName>Far</friendlyName>");
    };
    EXPECT_EQ(readDeviceNames(padded(MaxDescriptionBytes - 1000)).name, u"Far"_s);
    EXPECT_EQ(readDeviceNames(padded(MaxDescriptionBytes)).name, QString());
}

} // namespace
