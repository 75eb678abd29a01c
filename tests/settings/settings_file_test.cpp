#include "settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file in place, as an editor might, making its folder first.
void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class SettingsFileTest : public ::testing::Test {
protected:
    QByteArray fileBytes() const { return ::fileBytes(m_settings.path()); }
    void writeFileBytes(const QByteArray &bytes) const
    {
        ::writeFileBytes(m_settings.path(), bytes);
    }

    QTemporaryDir m_dir;
    SettingsFile m_settings {m_dir.filePath(u"Telequill.ini"_s)};
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndCreatesNothing)
{
    EXPECT_EQ(m_settings.readString(u"Samsung_TV"_s, u"RemoteHost"_s, u"dflt"_s), u"dflt"_s);
    EXPECT_FALSE(QFile::exists(m_settings.path()));
}

TEST_F(SettingsFileTest, ContainsTellsAStoredEmptyValueFromAMissingKey)
{
    EXPECT_FALSE(m_settings.contains(u"A"_s, u"empty"_s)); // no file
    writeFileBytes("[A]\nempty=\n[B]\nk=1\n");
    EXPECT_TRUE(m_settings.contains(u"A"_s, u"empty"_s));
    EXPECT_FALSE(m_settings.contains(u"A"_s, u"k"_s));
    EXPECT_TRUE(m_settings.contains(u"b"_s, u"K"_s));
    EXPECT_FALSE(m_settings.contains(u"C"_s, u"k"_s));
}

TEST_F(SettingsFileTest, FirstRunWritesKeysInOrder)
{
    const QString writes[][3] = {
        {u"Samsung_TV"_s, u"RemoteHost"_s, u"192.168.1.33"_s},
        {u"Samsung_TV"_s, u"RemotePort"_s, u"55000"_s},
        {u"Samsung_TV"_s, u"Model"_s, u"D5500"_s},
        {u"Remote_PC"_s, u"RemoteHost"_s, u"127.0.0.1"_s},
        {u"Remote_PC"_s, u"RemoteMac"_s, u"00-1A-2B-3C-4D-5E"_s},
        {u"Remote_PC"_s, u"RemoteName"_s, u"desk"_s},
    };
    for (const auto &w : writes)
        m_settings.writeString(w[0], w[1], w[2]);
    EXPECT_EQ(fileBytes(),
        "[Samsung_TV]\nRemoteHost=192.168.1.33\nRemotePort=55000\nModel=D5500\n"
        "[Remote_PC]\nRemoteHost=127.0.0.1\nRemoteMac=00-1A-2B-3C-4D-5E\n"
        "RemoteName=desk\n");
}

TEST_F(SettingsFileTest, LongValuesAreCut)
{
    writeFileBytes(
        "[A]\nlong=" + QByteArray(3000, 'x') + "\nexact=" + QByteArray(2047, 'y') + "\n");
    EXPECT_EQ(m_settings.readString(u"A"_s, u"long"_s, {}), QString(2047, u'x'));
    EXPECT_EQ(m_settings.readString(u"A"_s, u"exact"_s, {}), QString(2047, u'y'));
}

TEST_F(SettingsFileTest, ValuesRoundTripThroughTheLocalEncoding)
{
    m_settings.writeString(u"Remote_PC"_s, u"RemoteName"_s, u"Çalışma odası"_s);
    EXPECT_EQ(m_settings.readString(u"remote_pc"_s, u"remotename"_s, {}), u"Çalışma odası"_s);
}

TEST_F(SettingsFileTest, LineBreaksInAValueAreRefusedAndNothingIsWritten)
{
    m_settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"tv"_s);
    const QByteArray before = fileBytes();
    for (const QString &value : {u"tv\n[Samsung_TV]\nRemotePort=1"_s, u"a\rb"_s}) {
        EXPECT_THROW(
            m_settings.writeString(u"Remote_PC"_s, u"RemoteName"_s, value), SettingsWriteError);
    }
    EXPECT_EQ(fileBytes(), before);
}

TEST(SettingsFileWrite, FailureNamesTheFullPath)
{
    QTemporaryDir dir;
    // Root may write anywhere, so make the write impossible by the path
    // itself: its folder would have to be made where a file stands.
    QFile blocker(dir.filePath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QString path = dir.filePath(u"blocker/Telequill.ini"_s);
    SettingsFile settings(path);
    try {
        settings.writeString(u"Samsung_TV"_s, u"RemoteHost"_s, u"tv"_s);
        FAIL() << "no error raised";
    } catch (const SettingsWriteError &error) {
        EXPECT_EQ(QString::fromStdString(error.what()), u"Unable to write to "_s + path);
    }
}

TEST(SettingsFileWrite, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    settings.writeString(u"A"_s, u"k"_s, u"1"_s);
    settings.writeString(u"A"_s, u"k"_s, u"2"_s);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {u"Telequill.ini"_s});
    EXPECT_EQ(settings.readString(u"A"_s, u"k"_s, {}), u"2"_s);
}

// --- reads see every change, cached or not ---------------------------------

class SettingsFileChangeTest : public ::testing::Test {
protected:
    void write(const QByteArray &bytes) { writeFileBytes(m_path, bytes); }

    void replace(const QByteArray &bytes)
    {
        QSaveFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    }

    // Moves the file's modification time away from the one cached.
    void touchAt(qint64 seconds)
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_path).constData(), times, 0), 0);
    }

    QString port(const SettingsFile &settings) const
    {
        return settings.readString(u"Samsung_TV"_s, u"RemotePort"_s, u"dflt"_s);
    }

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(u"Telequill.ini"_s);
};

// With no racy window the cache is used as soon as it can be, so these show
// that each kind of change defeats it.
TEST_F(SettingsFileChangeTest, CachedBytesGiveWayToEveryKindOfChange)
{
    SettingsFile settings(m_path, 0);
    write("[Samsung_TV]\nRemotePort=1111\n");
    EXPECT_EQ(port(settings), u"1111"_s);
    EXPECT_EQ(port(settings), u"1111"_s);

    replace("[Samsung_TV]\nRemotePort=2222\n"); // new inode
    EXPECT_EQ(port(settings), u"2222"_s);

    write("[Samsung_TV]\nRemotePort=33333\n"); // new size
    EXPECT_EQ(port(settings), u"33333"_s);

    write("[Samsung_TV]\nRemotePort=44444\n"); // same size, in place
    touchAt(1'000'000);
    EXPECT_EQ(port(settings), u"44444"_s);

    ASSERT_TRUE(QFile::remove(m_path));
    EXPECT_EQ(port(settings), u"dflt"_s);
}

// The same size rewritten in place within one tick of the file system's
// clock keeps every timestamp: only the racy window catches it.
TEST_F(SettingsFileChangeTest, SameSizeRewriteRightAfterAReadIsSeen)
{
    SettingsFile settings(m_path);
    write("[Samsung_TV]\nRemotePort=1111\n");
    EXPECT_EQ(port(settings), u"1111"_s);
    write("[Samsung_TV]\nRemotePort=2222\n");
    EXPECT_EQ(port(settings), u"2222"_s);
}

// --- a file that is there but cannot be read -------------------------------

TEST(SettingsFileReadProblem, AbsentOrReadableFileHasNone)
{
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    EXPECT_EQ(settings.readProblem(), std::nullopt);
    settings.writeString(u"A"_s, u"k"_s, u"v"_s);
    EXPECT_EQ(settings.readProblem(), std::nullopt);
}

// What stands at the settings file's path.
enum class Kind { Regular, SymlinkToRegular, Folder, Fifo, ZeroDevice, SymlinkToFifo, Dangling };

constexpr char StoredHost[] = "[Samsung_TV]\nRemoteHost=tv\n";

// Makes it in dir as "Telequill.ini"; false when this system does not let
// the test make it.
bool makeAt(const QTemporaryDir &dir, Kind kind)
{
    const QByteArray path = QFile::encodeName(dir.filePath(u"Telequill.ini"_s));
    const QString targetPath = dir.filePath(u"target"_s);
    const QByteArray target = QFile::encodeName(targetPath);
    switch (kind) {
    case Kind::Regular:
        writeFileBytes(QFile::decodeName(path), StoredHost);
        return true;
    case Kind::SymlinkToRegular:
        writeFileBytes(targetPath, StoredHost);
        return ::symlink(target.constData(), path.constData()) == 0;
    case Kind::Folder:
        return ::mkdir(path.constData(), 0700) == 0;
    case Kind::Fifo:
        return ::mkfifo(path.constData(), 0600) == 0;
    case Kind::ZeroDevice: // reads like /dev/zero, endless zero bytes; needs root
        return ::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    case Kind::SymlinkToFifo:
        return ::mkfifo(target.constData(), 0600) == 0
            && ::symlink(target.constData(), path.constData()) == 0;
    case Kind::Dangling:
        return ::symlink(target.constData(), path.constData()) == 0;
    }
    return false;
}

// Only a regular file is read: a FIFO would block the reader until some
// writer came, a device like the one here would fill memory. A hang here
// is a failure that the test's time limit reports.
TEST(SettingsFileKinds, OnlyARegularFileIsReadOrWritten)
{
    const struct {
        const char *name;
        Kind kind;
        bool read;
        bool refused; // "not a regular file"
    } cases[] = {
        {"regular file", Kind::Regular, true, false},
        {"symbolic link to a regular file", Kind::SymlinkToRegular, true, false},
        {"folder", Kind::Folder, false, true},
        {"FIFO", Kind::Fifo, false, true},
        {"character device", Kind::ZeroDevice, false, true},
        {"symbolic link to a FIFO", Kind::SymlinkToFifo, false, true},
        {"dangling symbolic link: no file yet", Kind::Dangling, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (!makeAt(dir, c.kind)) {
            std::printf("skipped: cannot make a %s here\n", c.name);
            continue;
        }
        const QString path = dir.filePath(u"Telequill.ini"_s);
        SettingsFile settings(path);
        EXPECT_EQ(settings.readString(u"Samsung_TV"_s, u"RemoteHost"_s, u"dflt"_s),
            c.read ? u"tv"_s : u"dflt"_s);
        EXPECT_EQ(settings.exists(), c.kind != Kind::Dangling);
        const auto problem = u"Unable to read "_s + path + u": not a regular file"_s;
        EXPECT_EQ(settings.readProblem(), c.refused ? std::optional(problem) : std::nullopt);
        if (c.refused) {
            EXPECT_THROW(settings.writeString(u"A"_s, u"k"_s, u"v"_s), SettingsWriteError);
            EXPECT_FALSE(QFileInfo(path).isFile());
        } else {
            settings.writeString(u"A"_s, u"k"_s, u"v"_s); // a link's target is written
            EXPECT_EQ(settings.readString(u"A"_s, u"k"_s, {}), u"v"_s);
            EXPECT_EQ(QFileInfo(path).isSymLink(), c.kind != Kind::Regular);
        }
    }
}

TEST(SettingsFileReadProblem, UnicodeTextInUtf16IsRefusedAndNeverWritten)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool refused;
    } cases[] = {
        {"UTF-16 little endian", QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x31\0", 18), true},
        {"UTF-16 big endian", QByteArray("\xFE\xFF\0[\0A\0]\0\r\0\n\0k\0=\0\x31", 18), true},
        {"the mark alone", "\xFF\xFE", true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[A]\r\nk=1\r\n", false},
        {"Latin-1 text starting with \xFF", "\xFF junk\n[A]\nk=1\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Telequill.ini"_s);
        writeFileBytes(path, c.bytes);
        SettingsFile settings(path);
        if (!c.refused) {
            EXPECT_EQ(settings.readProblem(), std::nullopt);
            EXPECT_EQ(settings.readString(u"A"_s, u"k"_s, {}), u"1"_s);
            continue;
        }
        EXPECT_EQ(settings.readProblem(),
            u"Unable to read "_s + path + u": UTF-16 text; save it as UTF-8"_s);
        EXPECT_EQ(settings.readString(u"A"_s, u"k"_s, u"dflt"_s), u"dflt"_s);
        EXPECT_FALSE(settings.contains(u"A"_s, u"k"_s));
        EXPECT_THROW(settings.writeString(u"A"_s, u"k"_s, u"2"_s), SettingsWriteError);
        EXPECT_EQ(fileBytes(path), c.bytes);
    }
}

TEST(SettingsFileReadProblem, AFileWithoutReadPermissionIsNamedWithItsReason)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    QTemporaryDir dir;
    SettingsFile settings(dir.filePath(u"Telequill.ini"_s));
    settings.writeString(u"A"_s, u"k"_s, u"v"_s);
    ASSERT_TRUE(QFile::setPermissions(settings.path(), QFileDevice::WriteOwner));
    EXPECT_EQ(
        settings.readProblem(), u"Unable to read "_s + settings.path() + u": Permission denied"_s);
}

// --- several keys in one write ---------------------------------------------

class SettingsFileBatchTest : public ::testing::Test {
protected:
    static QList<SettingsEntry> sixKeys(const QString &port)
    {
        return {
            {u"Samsung_TV"_s, u"RemoteHost"_s, u"tv"_s},
            {u"Samsung_TV"_s, u"RemotePort"_s, port},
            {u"Samsung_TV"_s, u"Model"_s, u"D5500"_s},
            {u"Remote_PC"_s, u"RemoteHost"_s, u"10.0.0.5"_s},
            {u"Remote_PC"_s, u"RemoteMac"_s, u"00-1A-2B-3C-4D-5E"_s},
            {u"Remote_PC"_s, u"RemoteName"_s, u"desk"_s},
        };
    }

    ino_t inode() const
    {
        struct stat info { };
        return ::stat(QFile::encodeName(m_settings.path()).constData(), &info) == 0 ? info.st_ino
                                                                                    : 0;
    }

    QByteArray bytes() const { return fileBytes(m_settings.path()); }

    QTemporaryDir m_dir;
    SettingsFile m_settings {m_dir.filePath(u"conf/telequill/Telequill.ini"_s)};
};

TEST_F(SettingsFileBatchTest, StoresEveryKeyInOneWriteMakingTheFolder)
{
    m_settings.writeStrings(sixKeys(u"55000"_s));
    EXPECT_EQ(bytes(),
        "[Samsung_TV]\nRemoteHost=tv\nRemotePort=55000\nModel=D5500\n"
        "[Remote_PC]\nRemoteHost=10.0.0.5\nRemoteMac=00-1A-2B-3C-4D-5E\n"
        "RemoteName=desk\n");
}

TEST_F(SettingsFileBatchTest, WritesNothingWhenTheFileAlreadyHoldsTheValues)
{
    m_settings.writeStrings(sixKeys(u"55000"_s));
    const ino_t before = inode();
    m_settings.writeStrings(sixKeys(u"55000"_s));
    EXPECT_EQ(inode(), before);
    m_settings.writeStrings(sixKeys(u"55001"_s));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(m_settings.readString(u"Samsung_TV"_s, u"RemotePort"_s, {}), u"55001"_s);
}

TEST_F(SettingsFileBatchTest, AHandEditedFileKeepsEveryByteButTheNewValues)
{
    const QByteArray handEdited = "\xEF\xBB\xBF; by hand\r\n"
                                  "[samsung_tv]\r\n"
                                  "  RemoteHost = tv\r\n"
                                  "RemotePort =55000\n"
                                  "Model=D5500\r\n"
                                  "[Remote_PC]\n"
                                  "\tRemoteHost=10.0.0.5\n"
                                  "RemoteMac=00-1A-2B-3C-4D-5E\r\n"
                                  "RemoteName=desk";
    writeFileBytes(m_settings.path(), handEdited);

    const ino_t before = inode();
    m_settings.writeStrings(sixKeys(u"55000"_s)); // what it holds already
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(bytes(), handEdited);

    QList<SettingsEntry> entries = sixKeys(u"55001"_s);
    entries[3].value = u"10.0.0.6"_s;
    m_settings.writeStrings(entries);
    EXPECT_EQ(bytes(),
        QByteArray(handEdited)
            .replace("RemotePort =55000", "RemotePort =55001")
            .replace("\tRemoteHost=10.0.0.5", "\tRemoteHost=10.0.0.6"));
}

TEST_F(SettingsFileBatchTest, OneBadEntryStoresNone)
{
    m_settings.writeStrings(sixKeys(u"55000"_s));
    const QByteArray before = bytes();
    QList<SettingsEntry> entries = sixKeys(u"1"_s);
    entries.last().value = u"two\nlines"_s;
    EXPECT_THROW(m_settings.writeStrings(entries), SettingsWriteError);
    EXPECT_EQ(bytes(), before);
}

} // namespace
