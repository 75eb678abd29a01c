#include "ini_document.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QByteArray HandEdited = "; Telequill settings, edited by hand\r\n"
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

TEST(IniRead, FindsValuesRegardlessOfCaseAndLayout)
{
    const struct {
        const char *section;
        const char *key;
        std::optional<QByteArray> value;
    } cases[] = {
        {"Samsung_TV", "RemoteHost", "tv.lan"},    // blanks around name and value
        {"SAMSUNG_TV", "REMOTEPORT", "55000"},     // letter case of both names
        {"Samsung_TV", "Empty", QByteArray("")},   // present and empty: not missing
        {"Samsung_TV", "Missing", std::nullopt},
        {"Samsung_TV", "RemoteMac", std::nullopt}, // key of another section
        {"remote_pc", "remotemac", "00-11-22-33-44-55"},
        {"Nowhere", "RemoteHost", std::nullopt},
        {"Samsung_TV", "# the port below is the TV's default", std::nullopt}, // comment
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini::readValue(HandEdited, c.section, c.key), c.value);
    }
}

TEST(IniRead, FirstMatchingSectionAndKeyCount)
{
    const QByteArray file = "[A]\nk=1\nk=2\n[a]\nk=3\nj=4\n";
    EXPECT_EQ(ini::readValue(file, "A", "k"), QByteArray("1"));
    EXPECT_EQ(ini::readValue(file, "A", "j"), std::nullopt);
    EXPECT_EQ(ini::readValue("", "A", "k"), std::nullopt);
    EXPECT_EQ(ini::readValue("k=1\n", "A", "k"), std::nullopt); // key before any section
}

TEST(IniWrite, ChangesOnlyTheOneValue)
{
    const struct {
        const char *name;
        QByteArray before;
        const char *section;
        const char *key;
        const char *value;
        QByteArray after;
    } cases[] = {
        {"new file", "", "Samsung_TV", "RemoteHost", "192.168.1.33",
         "[Samsung_TV]\nRemoteHost=192.168.1.33\n"},
        {"replace in place, keeping the user's spelling", HandEdited, "SAMSUNG_TV", "remotehost",
         "10.0.0.9",
         QByteArray(HandEdited).replace("  RemoteHost =  tv.lan  ", "RemoteHost=10.0.0.9")},
        {"add after the section's last key, before its trailing comment", HandEdited,
         "Samsung_TV", "Model", "D5500",
         QByteArray(HandEdited).replace("Other=kept\r\n", "Other=kept\r\nModel=D5500\r\n")},
        {"add a section at the end with the file's line ends", HandEdited, "Extra", "Key", "v",
         HandEdited + "[Extra]\r\nKey=v\r\n"},
        {"last line without line end", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\nj=2"},
        {"new section after a file without line end", "[A]\nk=1", "B", "j", "2",
         "[A]\nk=1\n[B]\nj=2\n"},
        {"empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = ini::withValue(c.before, c.section, c.key, c.value);
        EXPECT_EQ(written, c.after);
        EXPECT_EQ(ini::readValue(written, c.section, c.key), QByteArray(c.value));
    }
}

} // namespace
