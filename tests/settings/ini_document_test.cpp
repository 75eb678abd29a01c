/*
 * Tests the INI reader and writer that work on raw file text: ini::readValue finds one value by
 * section and key, and ini::withValue returns the text with one value set. Reading ignores the
 * letter case of names and the blanks around names and values. It takes the first matching section
 * and key, and it skips a byte order mark at the very start. LF, CR LF and a lone CR each end a
 * line. Writing changes only the bytes of that one value, or adds the line or section using the
 * file's own line ends, and every written text is read back.
 */
#include "ini_document.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A CR LF file with both ';' and '#' comment lines, a lowercase section name, blanks around a name
// and its value, and an empty value. A comment follows the last key of samsung_tv, so an added key
// must go before that comment and not after it.
const std::string HandEdited = "; Telequill settings, edited by hand\r\n"
                               "\r\n"
                               "[samsung_tv]\r\n"
                               "  RemoteHost =  tv.lan  \r\n"
                               "# the port below is the TV's default\r\n"
                               "remoteport=55000\r\n"
                               "Empty=\r\n"
                               "Other=kept\r\n"
                               "\r\n"
                               "; a comment that ends the section\r\n"
                               "[Remote_PC]\r\n"
                               "RemoteMac=00-11-22-33-44-55\r\n"
                               "; the end\r\n";

// A nullopt means the key is missing, while std::string("") means it is present and empty; the
// reader must keep the two apart.
TEST(IniRead, FindsValuesRegardlessOfCaseAndLayout)
{
    const struct {
        const char *section;
        const char *key;
        std::optional<std::string> value;
    } cases[] = {
        // clang-format off
        {"Samsung_TV", "RemoteHost", "tv.lan"},    // blanks around name and value
        {"SAMSUNG_TV", "REMOTEPORT", "55000"},     // letter case of both names
        {"Samsung_TV", "Empty", std::string("")},   // present and empty: not missing
        {"Samsung_TV", "Missing", std::nullopt},
        {"Samsung_TV", "RemoteMac", std::nullopt}, // key of another section
        {"remote_pc", "remotemac", "00-11-22-33-44-55"},
        {"Nowhere", "RemoteHost", std::nullopt},
        {"Samsung_TV", "# the port below is the TV's default", std::nullopt}, // comment
        // clang-format on
    };
    for (const auto &c : cases) {
        // The loop runs every case in one test, so the trace names the failing section and key in
        // the output.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini::readValue(HandEdited, c.section, c.key), c.value);
    }
}

// In [A], k=1 hides the later k=2. The later [a] is the same section in other letter case, yet j=4
// is not found in it, so only the first matching section is searched.
TEST(IniRead, FirstMatchingSectionAndKeyCount)
{
    const std::string file = "[A]\nk=1\nk=2\n[a]\nk=3\nj=4\n";
    EXPECT_EQ(ini::readValue(file, "A", "k"), std::string("1"));
    EXPECT_EQ(ini::readValue(file, "A", "j"), std::nullopt);
    EXPECT_EQ(ini::readValue("", "A", "k"), std::nullopt);
    EXPECT_EQ(ini::readValue("k=1\n", "A", "k"), std::nullopt); // key before any section
}

// The three bytes of a UTF-8 byte order mark; Mixed ends some lines with LF and others with CR LF,
// then has a blank line at the end.
const std::string Bom = "\xEF\xBB\xBF";
const std::string Mixed = "[A]\nk=1\r\nj=2\r\n; note\n[B]\r\nm=3\n\n";
// As saved on a classic Mac: a lone CR ends every line.
const std::string CrOnly = "; by hand\r[Samsung_TV]\rRemoteHost = tv\rRemotePort=55000\r\r"
                           "[Remote_PC]\rRemoteMac=m\r";
// Every kind of line end, blank lines of each kind between.
const std::string MixedWithCr = "[A]\nk=1\r\nj=2\r[B]\r\rm=3\r\n\r\n; end\n";

// If a lone CR did not end a line, all of CrOnly would be one line beginning with a comment, and
// no case here would find its value.
TEST(IniRead, EveryLineEndEndsALine)
{
    const struct {
        const char *name;
        std::string file;
        const char *section;
        const char *key;
        std::optional<std::string> value;
    } cases[] = {
        {"CR only", CrOnly, "Samsung_TV", "RemoteHost", "tv"},
        {"CR only, other section", CrOnly, "remote_pc", "remotemac", "m"},
        {"CR only, not in the first line's text", CrOnly, "Samsung_TV", "; by hand", std::nullopt},
        {"mixed, after LF", MixedWithCr, "A", "k", "1"},
        {"mixed, after CR LF", MixedWithCr, "A", "j", "2"},
        {"mixed, after a lone CR: the section is its own line", MixedWithCr, "B", "m", "3"},
        {"mixed, no key swallowed by a section", MixedWithCr, "A", "m", std::nullopt},
        {"byte order mark, then CR", Bom + "[A]\rk=1", "A", "k", "1"},
        {"CR before CR LF: an empty line between", "[A]\r\r\nk=1\r\n", "A", "k", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini::readValue(c.file, c.section, c.key), c.value);
    }
}

TEST(IniRead, ByteOrderMarkIsNoPartOfTheFirstSection)
{
    EXPECT_EQ(ini::readValue(Bom + "[Samsung_TV]\r\nRemoteHost=tv\r\n", "Samsung_TV", "RemoteHost"),
        std::string("tv"));
    // Only at the very start: elsewhere the bytes belong to the text.
    EXPECT_EQ(ini::readValue("[A]\n" + Bom + "k=1\n", "A", "k"), std::nullopt);
    // In Mixed, the [B] line ends with CR LF and the m=3 line ends with LF, so the value must come
    // back as "3" with no CR left on it.
    EXPECT_EQ(ini::readValue(Mixed, "B", "m"), std::string("3"));
}

// Each case gives the text before the write, the value to set, and the exact bytes expected after
// it. For example, "[A]\nk=1" with j=2 gives "[A]\nk=1\nj=2": the new line is joined with the
// file's LF, and like the old last line it ends with nothing. A new section after that same text
// gets an LF before [B] and an LF after each of its lines. In "[A]\r\nk=1\nj=2", where the last
// line has no end, the first line's CR LF is used.
TEST(IniWrite, ChangesOnlyTheOneValue)
{
    const struct {
        const char *name;
        std::string before;
        const char *section;
        const char *key;
        const char *value;
        std::string after;
    } cases[] = {
        {"new file", "", "Samsung_TV", "RemoteHost", "192.168.1.33",
            "[Samsung_TV]\nRemoteHost=192.168.1.33\n"},
        {"replace only the value, keeping spelling, indentation and blanks", HandEdited,
            "SAMSUNG_TV", "remotehost", "10.0.0.9",
            replaced(HandEdited, "  RemoteHost =  tv.lan  ", "  RemoteHost =  10.0.0.9  ")},
        {"the same value again changes no byte", HandEdited, "Samsung_TV", "RemoteHost", "tv.lan",
            HandEdited},
        {"a value after blanks only", "[A]\r\n\tk =  \r\n", "A", "k", "v", "[A]\r\n\tk =  v\r\n"},
        {"add after the section's last key, before its trailing comment", HandEdited, "Samsung_TV",
            "Model", "D5500",
            replaced(HandEdited, "Other=kept\r\n", "Other=kept\r\nModel=D5500\r\n")},
        {"add a section at the end with the file's line ends", HandEdited, "Extra", "Key", "v",
            HandEdited + "[Extra]\r\nKey=v\r\n"},
        {"last line without line end", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\nj=2"},
        {"new section after a file without line end", "[A]\nk=1", "B", "j", "2",
            "[A]\nk=1\n[B]\nj=2\n"},
        {"empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
        {"byte order mark kept, first section found", Bom + "[A]\nk=1\n", "A", "k", "2",
            Bom + "[A]\nk=2\n"},
        {"byte order mark alone", Bom, "A", "k", "1", Bom + "[A]\nk=1\n"},
        // Files that mix line ends keep every one of them.
        {"mixed: replace", Mixed, "A", "k", "9", replaced(Mixed, "k=1", "k=9")},
        {"mixed: add after a CR LF line", Mixed, "A", "new", "v",
            replaced(Mixed, "j=2\r\n", "j=2\r\nnew=v\r\n")},
        {"mixed: add after an LF line", Mixed, "B", "new", "v",
            replaced(Mixed, "m=3\n", "m=3\nnew=v\n")},
        {"mixed: new section after a last line without end takes the first line's",
            "[A]\r\nk=1\nj=2", "B", "x", "1", "[A]\r\nk=1\nj=2\r\n[B]\r\nx=1\r\n"},
        // A lone CR ends a line as well (classic Mac files): new lines take
        // the file's own line end, so a CR-only file stays CR-only.
        {"CR only: replace", CrOnly, "Remote_PC", "RemoteMac", "m2",
            replaced(CrOnly, "RemoteMac=m", "RemoteMac=m2")},
        {"CR only: add to a section", CrOnly, "Samsung_TV", "Model", "D5500",
            replaced(CrOnly, "RemotePort=55000\r", "RemotePort=55000\rModel=D5500\r")},
        {"CR only: add a section", CrOnly, "Extra", "k", "v", CrOnly + "[Extra]\rk=v\r"},
        {"CR only, last line without end", "[A]\rk=1", "A", "j", "2", "[A]\rk=1\rj=2"},
        {"CR only, new section after a last line without end", "[A]\rk=1", "B", "j", "2",
            "[A]\rk=1\r[B]\rj=2\r"},
        {"mixed: add after a lone CR line", MixedWithCr, "A", "new", "v",
            replaced(MixedWithCr, "j=2\r[", "j=2\rnew=v\r[")},
        {"mixed: add after a CR LF line", MixedWithCr, "B", "new", "v",
            replaced(MixedWithCr, "m=3\r\n", "m=3\r\nnew=v\r\n")},
        {"mixed: replace in a line ended by a lone CR", MixedWithCr, "A", "j", "9",
            replaced(MixedWithCr, "j=2", "j=9")},
        // Found by fuzzing: a CR LF file cut between CR and LF. The CR ends
        // the last line, and so does the line added after it.
        {"file cut after a CR", "[A]\r\nk=1\r", "B", "j", "2", "[A]\r\nk=1\r[B]\rj=2\r"},
        {"file cut after a CR, its key replaced", "[A]\r\nk=1\r", "A", "k", "2", "[A]\r\nk=2\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = ini::withValue(c.before, c.section, c.key, c.value);
        EXPECT_EQ(written, c.after);
        // Reading the value back ties the writer to the reader: a write whose bytes match but
        // which the reader cannot find still fails here.
        EXPECT_EQ(ini::readValue(written, c.section, c.key), std::string(c.value));
    }
}

} // namespace
