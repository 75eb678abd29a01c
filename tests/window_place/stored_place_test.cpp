/*
 * Tests how a window's place is kept in the settings file. readStoredPlace parses Left and Top
 * from the section named for the window, and placeChanges turns a stored and a current place into
 * the entries to write. StoredPlace combines the two over a SettingsFile: it appends its own
 * section and keeps every byte of the other sections, and it skips the write when the place has
 * not changed.
 */
#include "stored_place.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed assertion in this helper returns only from the helper, so the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(StoredPlace, ReadFromTheWindowsOwnSection)
{
    const struct {
        const char *what;
        QByteArray sections;
        std::optional<QPoint> expected;
    } cases[] = {
        {"nothing stored", "", std::nullopt},
        {"a place", "[Main_Window]\nLeft=210\nTop=-20\n", QPoint(210, -20)},
        {"names in any case, blanks around", "[main_window]\nleft = 7 \nTOP=8\n", QPoint(7, 8)},
        {"another window's place is not this one's", "[Remote_Pad]\nLeft=1\nTop=2\n", std::nullopt},
        {"no number is no place", "[Main_Window]\nLeft=x\nTop=6\n", std::nullopt},
        {"half a place is none", "[Main_Window]\nLeft=5\n", std::nullopt},
        {"beyond an int is no number", "[Main_Window]\nLeft=99999999999\nTop=1\n", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Telequill.ini"_s);
        // Each case follows a Samsung_TV section, so the reader must find its own section after
        // another one.
        writeBytes(path, "[Samsung_TV]\nRemoteHost=10.0.0.7\n" + c.sections);
        EXPECT_EQ(readStoredPlace(SettingsFile(path.toStdString()), "Main_Window"), c.expected);
    }
}

TEST(StoredPlace, OnlyAChangedPlaceIsWritten)
{
    const QPoint stored(10, 20);
    const struct {
        const char *what;
        std::optional<QPoint> stored;
        std::optional<QPoint> place;
        std::vector<SettingsEntry> expected;
    } cases[] = {
        {"the same", stored, stored, {}},
        {"no place to keep", stored, std::nullopt, {}},
        {"moved", stored, QPoint(10, 21),
            {{"Main_Window", "Left", "10"}, {"Main_Window", "Top", "21"}}},
        {"the first place", std::nullopt, QPoint(-3, 0),
            {{"Main_Window", "Left", "-3"}, {"Main_Window", "Top", "0"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty list means nothing is written; otherwise Left comes before Top, each as decimal
        // text in the window's section.
        EXPECT_EQ(placeChanges("Main_Window", c.stored, c.place), c.expected);
    }
}

// Its own section changes; every byte of the others stays, and a place
// stored again as it is does not touch the file.
TEST(StoredPlace, StoringKeepsTheOtherSectionsBytesAndWritesOnlyOnAChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Telequill.ini"_s);
    // The seed has a byte order mark, a comment, CRLF line ends and blanks around a key and its
    // value, all of which storing must leave as they are.
    const QByteArray seed = "\xEF\xBB\xBF; mine\r\n[Samsung_TV]\r\n  RemoteHost = 10.0.0.7 \r\n"
                            "\r\n[Remote_Pad]\r\nShown=1\r\nLeft=900\r\nTop=40\r\n";
    writeBytes(path, seed);
    SettingsFile settings(path.toStdString());
    StoredPlace place(settings, "Main_Window");
    EXPECT_EQ(place.stored(), std::nullopt);

    place.store(QPoint(210, 297));
    const QByteArray stored = fileBytes(path);
    EXPECT_TRUE(stored.startsWith(seed)) << stored.toStdString();
    // The new section is appended after the seed with CRLF line ends.
    EXPECT_EQ(stored.mid(seed.size()), "[Main_Window]\r\nLeft=210\r\nTop=297\r\n");
    EXPECT_EQ(place.stored(), QPoint(210, 297));
    // A fresh StoredPlace on the same settings reads back the place just written.
    EXPECT_EQ(StoredPlace(settings, "Main_Window").stored(), QPoint(210, 297));

    // With the file gone, storing the same place again must not recreate it, which shows that no
    // write happens.
    ASSERT_TRUE(QFile::remove(path));
    place.store(QPoint(210, 297));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
