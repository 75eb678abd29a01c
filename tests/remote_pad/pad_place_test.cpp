/*
 * Tests how the pad's shown state and position are kept in an INI-style settings file.
 * readPadPlace parses the pad's own section, and padPlaceChanges lists only the entries that
 * differ from what is stored. PadPlaceStore writes those changes. Each test works on a file inside
 * a QTemporaryDir, which is removed when the test ends.
 */
#include "pad_place.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array rather than failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(PadPlace, ReadFromItsOwnSection)
{
    // The cases show that section and key names match regardless of case, that a value which is
    // not a number stays unset, and that Left without Top gives no position.
    const struct {
        const char *what;
        QByteArray section;
        PadPlace expected;
    } cases[] = {
        {"nothing stored", "", {}},
        {"shown at a place", "[Remote_Pad]\nShown=1\nLeft=900\nTop=-20\n",
            {true, QPoint(900, -20)}},
        {"hidden", "[remote_pad]\nshown=0\nLeft=5\nTop=6\n", {false, QPoint(5, 6)}},
        {"no number is no place", "[Remote_Pad]\nShown=yes\nLeft=x\nTop=6\n", {}},
        {"half a place is none", "[Remote_Pad]\nShown=1\nLeft=5\n", {true, std::nullopt}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Telequill.ini"_s);
        // Another section comes first, so the reader must pick out the pad's own section.
        writeBytes(path, "[Samsung_TV]\nRemoteHost=10.0.0.7\n" + c.section);
        EXPECT_EQ(readPadPlace(SettingsFile(path.toStdString())), c.expected);
    }
}

TEST(PadPlace, OnlyWhatChangedIsWritten)
{
    // Every case compares its place against this stored state.
    const PadPlace hidden {false, QPoint(10, 20)};
    const struct {
        const char *what;
        PadPlace place;
        QStringList written; // key=value
    } cases[] = {
        {"the same", hidden, {}},
        {"never shown: no place to keep", {false, std::nullopt}, {}},
        {"shown where it was", {true, QPoint(10, 20)}, {u"Shown=1"_s}},
        {"moved", {false, QPoint(11, 20)}, {u"Left=11"_s, u"Top=20"_s}},
        {"shown elsewhere", {true, QPoint(0, 0)}, {u"Shown=1"_s, u"Left=0"_s, u"Top=0"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList written;
        // Every change must go to the pad's section; the list keeps the entries' order as
        // key=value.
        for (const SettingsEntry &entry : padPlaceChanges(hidden, c.place)) {
            EXPECT_EQ(entry.section, "Remote_Pad");
            written << QString::fromStdString(entry.key + "=" + entry.value);
        }
        EXPECT_EQ(written, c.written);
    }
}

// The pad's own section changes; every byte of the others stays.
TEST(PadPlace, StoringKeepsTheOtherSectionsBytesAndWritesOnlyOnAChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Telequill.ini"_s);
    // Escaped leading bytes, a comment, CRLF line ends and padded values make any rewrite of the
    // other sections show up in startsWith.
    const QByteArray seed = "\xEF\xBB\xBF; mine\r\n[Samsung_TV]\r\n  RemoteHost = 10.0.0.7 \r\n"
                            "RemotePort=55000\r\n\r\n[Remote_PC]\r\nRemoteHost=10.0.0.2\r\n"
                            "RemoteMac=02-00-00-00-00-01\r\nRemoteName=pc\r\n";
    writeBytes(path, seed);
    SettingsFile settings(path.toStdString());
    PadPlaceStore store(settings);
    // The pad's section does not exist yet, so stored() is the default place.
    EXPECT_EQ(store.stored(), PadPlace());

    store.store({true, QPoint(870, 40)});
    const QByteArray stored = fileBytes(path);
    EXPECT_TRUE(stored.startsWith(seed)) << stored.toStdString();
    // The new section is appended after the existing bytes, using the file's CRLF line ends.
    EXPECT_EQ(stored.mid(seed.size()), "[Remote_Pad]\r\nShown=1\r\nLeft=870\r\nTop=40\r\n");
    EXPECT_EQ(readPadPlace(settings), (PadPlace {true, QPoint(870, 40)}));

    // Unchanged: the file is not touched, not even rewritten alike.
    ASSERT_TRUE(QFile::remove(path));
    // With the file removed, any write would create it again, so its absence proves store()
    // skipped an unchanged place.
    store.store({true, QPoint(870, 40)});
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
