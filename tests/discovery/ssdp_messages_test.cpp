// What goes out in a search and what an answer tells.

#include "ssdp_messages.h"

#include <gtest/gtest.h>

namespace {

// The bytes pack most significant first, so this equals 3232235809, which the location table below
// also writes as a bare numeric host.
constexpr Ipv4 Sender = (192u << 24) | (168u << 16) | (1u << 8) | 33u; // 192.168.1.33

// Each caller passes headers that already end in CRLF, so the added CRLF makes the blank line that
// ends the header block.
std::string answerWith(const std::string &headers)
{
    // Text appended after this result lands beyond the blank line, which the "headers after the
    // blank line ignored" case relies on.
    return "HTTP/1.1 200 OK\r\n" + headers + "\r\n";
}

TEST(SsdpMessages, TheSearchAsksWithinASecond)
{
    // The whole request is compared byte for byte, so header order, the quoted MAN value and the
    // closing blank line are all fixed.
    EXPECT_EQ(searchRequest("upnp:rootdevice"),
        std::string("M-SEARCH * HTTP/1.1\r\n"
                    "HOST: 239.255.255.250:1900\r\n"
                    "MAN: \"ssdp:discover\"\r\n"
                    "MX: 1\r\n"
                    "ST: upnp:rootdevice\r\n"
                    "\r\n"));
    // The search targets are checked by position, with the media renderer type first and the root
    // device second.
    EXPECT_EQ(SearchTargets[0], "urn:schemas-upnp-org:device:MediaRenderer:1");
    EXPECT_EQ(SearchTargets[1], "upnp:rootdevice");
}

TEST(SsdpMessages, AnswersGiveTheirLocation)
{
    // The cases set apart three outcomes: not an answer at all, an answer without a LOCATION
    // header, and an answer with one.
    const struct {
        const char *what;
        std::string datagram;
        // An empty string means the datagram is an answer but has no LOCATION header.
        std::optional<std::string> location; // nothing: not an answer
    } cases[] = {
        {"usual",
            answerWith("CACHE-CONTROL: max-age=1800\r\nLOCATION: http://192.168.1.33:7676/d\r\n"
                       "ST: upnp:rootdevice\r\n"),
            "http://192.168.1.33:7676/d"},
        {"header name in any case", answerWith("Location: http://a/x\r\n"), "http://a/x"},
        {"lower case, blanks around", answerWith("location  :   http://a/y  \r\n"), "http://a/y"},
        {"bare line feeds", "HTTP/1.1 200 OK\nLOCATION: http://a/z\n\n", "http://a/z"},
        {"first of two counts", answerWith("LOCATION: http://a/1\r\nLOCATION: http://a/2\r\n"),
            "http://a/1"},
        {"missing location", answerWith("ST: upnp:rootdevice\r\nUSN: uuid:x\r\n"), ""},
        {"lines without a colon skipped",
            answerWith("junk\r\n: empty name\r\nLOCATION: http://a/\r\n"), "http://a/"},
        {"headers after the blank line ignored",
            answerWith("ST: x\r\n") + "LOCATION: http://a/\r\n", ""},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\nLOCATION: http://a/\r\n\r\n", "http://a/"},
        {"no reason phrase", "HTTP/1.1 200\r\nLOCATION: http://a/\r\n\r\n", "http://a/"},
        {"zero byte in a value kept with its length",
            answerWith(std::string("LOCATION: http://a/\0x\r\n", 23)),
            std::string("http://a/\0x", 11)},
        {"another status", "HTTP/1.1 404 Not Found\r\nLOCATION: http://a/\r\n\r\n", std::nullopt},
        {"status 2000", "HTTP/1.1 2000 OK\r\n\r\n", std::nullopt},
        {"a search request", searchRequest("upnp:rootdevice"), std::nullopt},
        {"a notification", "NOTIFY * HTTP/1.1\r\nLOCATION: http://a/\r\n\r\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"garbage", std::string("\0\xff\x01", 3), std::nullopt},
    };
    for (const auto &c : cases) {
        // Failures are labelled with the case's description, since one test runs every row.
        SCOPED_TRACE(c.what);
        const std::optional<SsdpAnswer> answer = parseSsdpAnswer(c.datagram);
        // The outcome is asserted first so that c.location is dereferenced only when both it and
        // the parsed answer hold a value.
        ASSERT_EQ(answer.has_value(), c.location.has_value());
        if (answer) {
            EXPECT_EQ(answer->location, *c.location);
        }
    }
}

// A TV answers the search for media renderers with that type in ST; the
// search's turns favour such answers.
TEST(SsdpMessages, AnswersTellWhetherAMediaRendererAnswered)
{
    // Every row is wrapped by answerWith, so each datagram parses as an answer and only the media
    // renderer flag varies.
    const struct {
        const char *what;
        std::string headers;
        // This is true only when the first ST names the media renderer type with a version number,
        // matched in any case. A match in USN alone does not count.
        bool renderer;
    } cases[] = {
        {"the type searched for", "ST: urn:schemas-upnp-org:device:MediaRenderer:1\r\n", true},
        {"another version, any case", "st: URN:schemas-upnp-org:device:mediarenderer:3\r\n", true},
        {"a root device", "ST: upnp:rootdevice\r\n", false},
        {"the type without a version", "ST: urn:schemas-upnp-org:device:MediaRenderer:\r\n", false},
        {"only in USN",
            "ST: upnp:rootdevice\r\nUSN: uuid:x::urn:schemas-upnp-org:device:"
            "MediaRenderer:1\r\n",
            false},
        {"the first ST counts",
            "ST: upnp:rootdevice\r\nST: urn:schemas-upnp-org:device:MediaRenderer:1\r\n", false},
        {"no ST", "LOCATION: http://a/\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SsdpAnswer> answer = parseSsdpAnswer(answerWith(c.headers));
        // The assertion stops the loop before answer is dereferenced if a row failed to parse.
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->mediaRenderer, c.renderer);
    }
}

TEST(SsdpMessages, OnlyTheAnsweringAddressServesTheDescription)
{
    // Each location is resolved against Sender. A host other than the sender's dotted or numeric
    // address, or any character outside the URL set, yields no URL.
    const struct {
        const char *location;
        // Where a port or path is missing, the expected URL uses port 80 and path "/". A query
        // without a path gets "/" in front, and a fragment is dropped.
        std::optional<DescriptionUrl> url;
    } cases[] = {
        {"http://192.168.1.33:7676/smp_2_", DescriptionUrl {Sender, 7676, "/smp_2_"}},
        {"http://192.168.1.33/", DescriptionUrl {Sender, 80, "/"}},
        {"http://192.168.1.33", DescriptionUrl {Sender, 80, "/"}},
        {"HTTP://192.168.1.33:8080/a%20b/d.xml?x=1&y",
            DescriptionUrl {Sender, 8080, "/a%20b/d.xml?x=1&y"}},
        {"http://192.168.1.34:7676/d", std::nullopt}, // another host
        {"http://10.0.0.1/d", std::nullopt},
        {"http://tv.local:7676/d", std::nullopt}, // a name: never looked up
        {"http://3232235809/d", DescriptionUrl {Sender, 80, "/d"}}, // the sender, as a number
        {"https://192.168.1.33/d", std::nullopt},
        {"ftp://192.168.1.33/d", std::nullopt},
        {"http://user@192.168.1.33/d", std::nullopt},
        {"http://192.168.1.33:0/d", std::nullopt},
        {"http://192.168.1.33:99999/d", std::nullopt},
        {"http://[::1]/d", std::nullopt},
        {"/relative/d.xml", std::nullopt},
        {"", std::nullopt},
        {"http://192.168.1.33:/d", DescriptionUrl {Sender, 80, "/d"}}, // an empty port
        {"http://192.168.1.33?x=1", DescriptionUrl {Sender, 80, "/?x=1"}},
        {"http://192.168.1.33/d.xml#top", DescriptionUrl {Sender, 80, "/d.xml"}},
        {"http://192.168.1.33:7676/d?a=%7e&b=(1)", DescriptionUrl {Sender, 7676, "/d?a=%7e&b=(1)"}},
        // Nothing that is no URL character reaches the request line.
        {"http://192.168.1.33/a b", std::nullopt},
        {"http://192.168.1.33/d\r\nX: y", std::nullopt},
        {"http://192.168.1.33/d\"", std::nullopt},
        {"http://192.168.1.33/caf\xC3\xA9", std::nullopt},
        {"http://192.168.1.33/%zz", std::nullopt},
        {"http://192.168.1.33/%4", std::nullopt},
        {"http://192.168.1.33/d#a b", std::nullopt},
        {"http://192.168.1.33:80x/d", std::nullopt},
        {"http://192.168.1.33.:80/d", std::nullopt},
        {"http://192.168.1.33.1/d", std::nullopt},
        {"http:192.168.1.33/d", std::nullopt},
    };
    for (const auto &c : cases) {
        // The location string itself serves as the trace label, since these rows carry no separate
        // description.
        SCOPED_TRACE(c.location);
        // The two optionals are compared directly, so a wrongly accepted or rejected location
        // fails in the same way as a wrong host, port or path.
        EXPECT_EQ(descriptionUrl(c.location, Sender), c.url);
    }
}

} // namespace
