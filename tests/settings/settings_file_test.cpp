/*
 * Exercises SettingsFile, a section-and-key text store, against real files in a throwaway
 * TempFolder. Reads of a missing, oversized, UTF-16 or non-regular file give the caller's default.
 * Writes replace the file whole, keep its permission bits, and throw SettingsWriteError without
 * touching the bytes on disk when they cannot proceed. The change tests alter the file behind the
 * object's back, by in-place rewrite, rename, touch or unlink, to show that every read notices the
 * change even when bytes could be cached. The batch tests check writeStrings, which stores several
 * keys in one replacement or none at all.
 */
#include "settings_file.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Each test gets a fresh folder and a SettingsFile inside it. m_dir is declared before m_settings,
// and members are initialised in declaration order, so the path is built from a folder that
// already exists.
class SettingsFileTest : public ::testing::Test {
protected:
    // The leading :: is needed because this member's name hides the namespace-scope helper of the
    // same name during unqualified lookup.
    std::string fileBytes() const { return ::fileBytes(m_settings.path()); }
    void writeFileBytes(const std::string &bytes) const
    {
        ::writeFileBytes(m_settings.path(), bytes);
    }

    TempFolder m_dir;
    SettingsFile m_settings {m_dir.filePath("Telequill.ini")};
};

// Reading must not create the file as a side effect, so a first run that only reads leaves the
// folder empty.
TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndCreatesNothing)
{
    EXPECT_EQ(m_settings.readString("Samsung_TV", "RemoteHost", "dflt"), "dflt");
    EXPECT_FALSE(std::filesystem::exists(m_settings.path()));
}

// contains reports presence, not a non-empty value, so 'empty=' counts as stored. A key that
// exists only in another section does not count, and neither does a section never written. The
// lookup with 'b' and 'K' shows that section and key names match regardless of case.
TEST_F(SettingsFileTest, ContainsTellsAStoredEmptyValueFromAMissingKey)
{
    EXPECT_FALSE(m_settings.contains("A", "empty")); // no file
    writeFileBytes("[A]\nempty=\n[B]\nk=1\n");
    EXPECT_TRUE(m_settings.contains("A", "empty"));
    EXPECT_FALSE(m_settings.contains("A", "k"));
    EXPECT_TRUE(m_settings.contains("b", "K"));
    EXPECT_FALSE(m_settings.contains("C", "k"));
}

// The result is compared byte for byte: each section appears once, its keys come in the order
// first written, every line ends in a bare '\n', and no blank line separates the sections.
TEST_F(SettingsFileTest, FirstRunWritesKeysInOrder)
{
    const char *const writes[][3] = {
        {"Samsung_TV", "RemoteHost", "192.168.1.33"},
        {"Samsung_TV", "RemotePort", "55000"},
        {"Samsung_TV", "Model", "D5500"},
        {"Remote_PC", "RemoteHost", "127.0.0.1"},
        {"Remote_PC", "RemoteMac", "00-1A-2B-3C-4D-5E"},
        {"Remote_PC", "RemoteName", "desk"},
    };
    for (const auto &w : writes)
        m_settings.writeString(w[0], w[1], w[2]);
    EXPECT_EQ(fileBytes(),
        "[Samsung_TV]\nRemoteHost=192.168.1.33\nRemotePort=55000\nModel=D5500\n"
        "[Remote_PC]\nRemoteHost=127.0.0.1\nRemoteMac=00-1A-2B-3C-4D-5E\n"
        "RemoteName=desk\n");
}

// The 3000-character value comes back cut to 2047. The one of exactly 2047 comes back whole, which
// pins the limit from both sides.
TEST_F(SettingsFileTest, LongValuesAreCut)
{
    writeFileBytes(
        "[A]\nlong=" + std::string(3000, 'x') + "\nexact=" + std::string(2047, 'y') + "\n");
    EXPECT_EQ(m_settings.readString("A", "long", {}), std::string(2047, 'x'));
    EXPECT_EQ(m_settings.readString("A", "exact", {}), std::string(2047, 'y'));
}

// The read uses lower-case section and key names, so this checks case-insensitive lookup as well
// as a non-ASCII value surviving the round trip.
TEST_F(SettingsFileTest, ValuesRoundTripThroughTheLocalEncoding)
{
    m_settings.writeString("Remote_PC", "RemoteName", "Çalışma odası");
    EXPECT_EQ(m_settings.readString("remote_pc", "remotename", {}), "Çalışma odası");
}

// A line break inside a value would end that key's line and start new ones; the first value would
// even add a section header. Each such write must throw, and the file must stay byte-identical.
TEST_F(SettingsFileTest, LineBreaksInAValueAreRefusedAndNothingIsWritten)
{
    m_settings.writeString("Samsung_TV", "RemoteHost", "tv");
    const std::string before = fileBytes();
    for (const char *value : {"tv\n[Samsung_TV]\nRemotePort=1", "a\rb"}) {
        EXPECT_THROW(m_settings.writeString("Remote_PC", "RemoteName", value), SettingsWriteError);
    }
    EXPECT_EQ(fileBytes(), before);
}

TEST(SettingsFileWrite, FailureNamesTheFullPath)
{
    TempFolder dir;
    // Root may write anywhere, so make the write impossible by the path
    // itself: its folder would have to be made where a file stands.
    writeFileBytes(dir.filePath("blocker"), "");
    const std::string path = dir.filePath("blocker/Telequill.ini");
    SettingsFile settings(path);
    try {
        settings.writeString("Samsung_TV", "RemoteHost", "tv");
        // Reaching this line means writeString returned normally, and FAIL ends the test as
        // failed.
        FAIL() << "no error raised";
    } catch (const SettingsWriteError &error) {
        // The message carries the complete path as given to the constructor, not just the file
        // name.
        EXPECT_EQ(error.what(), "Unable to write to " + path);
    }
}

// Two successive writes must leave exactly one entry in the folder, so any file used to build the
// replacement is gone afterwards.
TEST(SettingsFileWrite, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    TempFolder dir;
    SettingsFile settings(dir.filePath("Telequill.ini"));
    settings.writeString("A", "k", "1");
    settings.writeString("A", "k", "2");
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> {"Telequill.ini"});
    EXPECT_EQ(settings.readString("A", "k", {}), "2");
}

// The new file takes the old one's permission bits: a file made private by
// its user stays private, one shared stays shared.
TEST(SettingsFileWrite, KeepsThePermissionBitsOfTheFileItReplaces)
{
    // The modes are owner-only, group-readable, and other-readable but not group-readable.
    // Preserving all three shows the old mask is copied rather than a fixed default applied.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604)}) {
        TempFolder dir;
        const std::string path = dir.filePath("Telequill.ini");
        writeFileBytes(path, "[A]\nk=1\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        // A temporary SettingsFile is enough, because the checks are on the file it leaves behind.
        SettingsFile(path).writeString("A", "k", "2");
        struct stat info { };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits. On failure the mode is printed in octal.
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(fileBytes(path), "[A]\nk=2\n");
    }
}

// --- reads see every change, cached or not ---------------------------------

class SettingsFileChangeTest : public ::testing::Test {
protected:
    void write(const std::string &bytes) { writeFileBytes(m_path, bytes); }

    // A new file renamed over the old one, as a careful editor saves.
    void replace(const std::string &bytes)
    {
        // The rename gives the path a different inode, which is the change the "new inode" step
        // relies on.
        writeFileBytes(m_path + ".new", bytes);
        ASSERT_EQ(std::rename((m_path + ".new").c_str(), m_path.c_str()), 0);
    }

    // Moves the file's modification time away from the one cached.
    void touchAt(time_t seconds)
    {
        // Both the access time and the modification time are set to the given second, with zero
        // nanoseconds. Flag 0 means a symlink at the path would be followed.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
    }

    std::string port(const SettingsFile &settings) const
    {
        return settings.readString("Samsung_TV", "RemotePort", "dflt");
    }

    TempFolder m_dir;
    std::string m_path = m_dir.filePath("Telequill.ini");
};

// With no racy window the cache is used as soon as it can be, so these show
// that each kind of change defeats it.
TEST_F(SettingsFileChangeTest, CachedBytesGiveWayToEveryKindOfChange)
{
    // The second argument is 0, which is the "no racy window" case that the comment above refers
    // to, so cached bytes are reused as soon as the file looks unchanged.
    SettingsFile settings(m_path, 0);
    write("[Samsung_TV]\nRemotePort=1111\n");
    EXPECT_EQ(port(settings), "1111");
    // This repeated read is the one that may be served from the cache.
    EXPECT_EQ(port(settings), "1111");

    replace("[Samsung_TV]\nRemotePort=2222\n"); // new inode
    EXPECT_EQ(port(settings), "2222");

    // The port grows from four digits to five, so only the file size differs from what was cached.
    write("[Samsung_TV]\nRemotePort=33333\n"); // new size
    EXPECT_EQ(port(settings), "33333");

    write("[Samsung_TV]\nRemotePort=44444\n"); // same size, in place
    // The rewritten value has the same length as 33333 and was written in place, so inode and size
    // both match. Moving the modification time far away is the only sign of the change.
    touchAt(1'000'000);
    EXPECT_EQ(port(settings), "44444");

    ASSERT_EQ(::unlink(m_path.c_str()), 0);
    // Once the file is gone, stale cached bytes must not be served, and the default comes back.
    EXPECT_EQ(port(settings), "dflt");
}

// The same size rewritten in place within one tick of the file system's
// clock keeps every timestamp: only the racy window catches it.
TEST_F(SettingsFileChangeTest, SameSizeRewriteRightAfterAReadIsSeen)
{
    // This uses the default construction. The two writes have equal lengths and can land within
    // one timestamp tick, so inode, size and mtime can all match, yet the second read must still
    // see 2222.
    SettingsFile settings(m_path);
    write("[Samsung_TV]\nRemotePort=1111\n");
    EXPECT_EQ(port(settings), "1111");
    write("[Samsung_TV]\nRemotePort=2222\n");
    EXPECT_EQ(port(settings), "2222");
}

// --- a file that is there but cannot be read -------------------------------

TEST(SettingsFileReadProblem, AbsentOrReadableFileHasNone)
{
    // Neither a missing file nor one just written through the object reports a read problem.
    TempFolder dir;
    SettingsFile settings(dir.filePath("Telequill.ini"));
    EXPECT_EQ(settings.readProblem(), std::nullopt);
    settings.writeString("A", "k", "v");
    EXPECT_EQ(settings.readProblem(), std::nullopt);
}

// What stands at the settings file's path.
enum class Kind { Regular, SymlinkToRegular, Folder, Fifo, ZeroDevice, SymlinkToFifo, Dangling };

// This is the content for every kind that ends in a readable regular file, so a successful read
// yields "tv".
constexpr char StoredHost[] = "[Samsung_TV]\nRemoteHost=tv\n";

// Makes it in dir as "Telequill.ini"; false when this system does not let
// the test make it.
bool makeAt(const TempFolder &dir, Kind kind)
{
    // path is what SettingsFile is given, and symlinks point at target. For Dangling, target is
    // never made.
    const std::string path = dir.filePath("Telequill.ini");
    const std::string target = dir.filePath("target");
    switch (kind) {
    case Kind::Regular:
        writeFileBytes(path, StoredHost);
        return true;
    case Kind::SymlinkToRegular:
        writeFileBytes(target, StoredHost);
        return ::symlink(target.c_str(), path.c_str()) == 0;
    case Kind::Folder:
        return ::mkdir(path.c_str(), 0700) == 0;
    case Kind::Fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case Kind::ZeroDevice: // reads like /dev/zero, endless zero bytes; needs root
        return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    case Kind::SymlinkToFifo:
        return ::mkfifo(target.c_str(), 0600) == 0 && ::symlink(target.c_str(), path.c_str()) == 0;
    case Kind::Dangling:
        return ::symlink(target.c_str(), path.c_str()) == 0;
    }
    // This is reached only for a Kind value that names no enumerator, since every case returns.
    return false;
}

// Only a regular file is read: a FIFO would block the reader until some
// writer came, a device like the one here would fill memory. A hang here
// is a failure that the test's time limit reports.
TEST(SettingsFileKinds, OnlyARegularFileIsReadOrWritten)
{
    // read says whether the stored host is seen. refused says whether readProblem names the kind
    // and whether a write throws.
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
        TempFolder dir;
        // A case whose object cannot be made here is reported and skipped rather than failed.
        if (!makeAt(dir, c.kind)) {
            std::printf("skipped: cannot make a %s here\n", c.name);
            continue;
        }
        const std::string path = dir.filePath("Telequill.ini");
        SettingsFile settings(path);
        EXPECT_EQ(settings.readString("Samsung_TV", "RemoteHost", "dflt"), c.read ? "tv" : "dflt");
        // exists is true for every kind that stands at the path, even when it cannot be read. Only
        // the dangling link counts as absent.
        EXPECT_EQ(settings.exists(), c.kind != Kind::Dangling);
        const std::string problem = "Unable to read " + path + ": not a regular file";
        // std::optional(problem) deduces optional<string>, so the conditional has one type and
        // nullopt converts to it.
        EXPECT_EQ(settings.readProblem(), c.refused ? std::optional(problem) : std::nullopt);
        if (c.refused) {
            EXPECT_THROW(settings.writeString("A", "k", "v"), SettingsWriteError);
            // A refused write must not have put a regular file in place of the folder, FIFO,
            // device or link.
            EXPECT_FALSE(std::filesystem::is_regular_file(path));
        } else {
            settings.writeString("A", "k", "v"); // a link's target is written
            EXPECT_EQ(settings.readString("A", "k", {}), "v");
            // Writing through a symlink keeps the link, the dangling one included once its target
            // has been created.
            EXPECT_EQ(std::filesystem::is_symlink(path), c.kind != Kind::Regular);
        }
    }
}

TEST(SettingsFileReadProblem, UnicodeTextInUtf16IsRefusedAndNeverWritten)
{
    // The UTF-16 cases pass an explicit length of 18 because the bytes contain zeros, which would
    // end a plain C string.
    const struct {
        const char *name;
        std::string bytes;
        bool refused;
    } cases[] = {
        {"UTF-16 little endian", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x31\0", 18), true},
        {"UTF-16 big endian", std::string("\xFE\xFF\0[\0A\0]\0\r\0\n\0k\0=\0\x31", 18), true},
        {"the mark alone", "\xFF\xFE", true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[A]\r\nk=1\r\n", false},
        {"Latin-1 text starting with \xFF", "\xFF junk\n[A]\nk=1\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.filePath("Telequill.ini");
        writeFileBytes(path, c.bytes);
        SettingsFile settings(path);
        if (!c.refused) {
            EXPECT_EQ(settings.readProblem(), std::nullopt);
            EXPECT_EQ(settings.readString("A", "k", {}), "1");
            continue;
        }
        EXPECT_EQ(
            settings.readProblem(), "Unable to read " + path + ": UTF-16 text; save it as UTF-8");
        EXPECT_EQ(settings.readString("A", "k", "dflt"), "dflt");
        // contains also treats the refused file as holding no keys.
        EXPECT_FALSE(settings.contains("A", "k"));
        EXPECT_THROW(settings.writeString("A", "k", "2"), SettingsWriteError);
        // The failed write leaves the original bytes in place, byte order mark included.
        EXPECT_EQ(fileBytes(path), c.bytes);
    }
}

TEST(SettingsFileReadProblem, AFileWithoutReadPermissionIsNamedWithItsReason)
{
    // Root is not held back by mode bits, so the denial cannot be produced and the test is
    // skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempFolder dir;
    SettingsFile settings(dir.filePath("Telequill.ini"));
    settings.writeString("A", "k", "v");
    // Mode 0200 leaves only the owner's write bit, so opening the file for reading fails.
    ASSERT_EQ(::chmod(settings.path().c_str(), 0200), 0);
    EXPECT_EQ(settings.readProblem(), "Unable to read " + settings.path() + ": Permission denied");
}

// A file far larger than any settings file is refused from its size, never
// read: 200 MB (sparse, so the test writes none of it) would otherwise cost
// every click a read of all of it.
TEST(SettingsFileReadProblem, AFileOverTheLimitIsRefusedUnreadAndNeverWritten)
{
    const std::string head = "[A]\nk=1\n";
    const struct {
        const char *name;
        std::uintmax_t size;
        bool refused;
    } cases[] = {
        {"exactly at the limit", MaxSettingsFileBytes, false},
        {"one byte over", MaxSettingsFileBytes + 1, true},
        {"200 MB", 200'000'000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.filePath("Telequill.ini");
        writeFileBytes(path, head);
        // resize_file pads with zero bytes after the head. In the limit case those zeros must not
        // stop k=1 from being found.
        std::filesystem::resize_file(path, c.size); // zero bytes after the head
        SettingsFile settings(path);
        if (!c.refused) {
            EXPECT_EQ(settings.readProblem(), std::nullopt);
            EXPECT_EQ(settings.readString("A", "k", {}), "1");
            continue;
        }
        // The message quotes the exact size in bytes as found on disk.
        EXPECT_EQ(settings.readProblem(),
            "Unable to read " + path + ": " + std::to_string(c.size)
                + " bytes, more than the 64 KiB a settings file may hold");
        EXPECT_EQ(settings.readString("A", "k", "dflt"), "dflt");
        EXPECT_THROW(settings.writeString("A", "k", "2"), SettingsWriteError);
        // The unchanged size shows the file was neither truncated nor replaced.
        EXPECT_EQ(std::filesystem::file_size(path), c.size);
    }
}

// --- several keys in one write ---------------------------------------------

class SettingsFileBatchTest : public ::testing::Test {
protected:
    // The port is a parameter so a test can request either identical or changed values.
    static std::vector<SettingsEntry> sixKeys(const std::string &port)
    {
        return {
            {"Samsung_TV", "RemoteHost", "tv"},
            {"Samsung_TV", "RemotePort", port},
            {"Samsung_TV", "Model", "D5500"},
            {"Remote_PC", "RemoteHost", "10.0.0.5"},
            {"Remote_PC", "RemoteMac", "00-1A-2B-3C-4D-5E"},
            {"Remote_PC", "RemoteName", "desk"},
        };
    }

    // stat failing yields 0. Comparing inodes is how these tests tell an untouched file from a
    // replaced one.
    ino_t inode() const
    {
        struct stat info { };
        return ::stat(m_settings.path().c_str(), &info) == 0 ? info.st_ino : 0;
    }

    std::string bytes() const { return fileBytes(m_settings.path()); }

    TempFolder m_dir;
    // Neither folder on this path exists yet, so the first batch write has to create both.
    SettingsFile m_settings {m_dir.filePath("conf/telequill/Telequill.ini")};
};

TEST_F(SettingsFileBatchTest, StoresEveryKeyInOneWriteMakingTheFolder)
{
    m_settings.writeStrings(sixKeys("55000"));
    EXPECT_EQ(bytes(),
        "[Samsung_TV]\nRemoteHost=tv\nRemotePort=55000\nModel=D5500\n"
        "[Remote_PC]\nRemoteHost=10.0.0.5\nRemoteMac=00-1A-2B-3C-4D-5E\n"
        "RemoteName=desk\n");
}

TEST_F(SettingsFileBatchTest, WritesNothingWhenTheFileAlreadyHoldsTheValues)
{
    m_settings.writeStrings(sixKeys("55000"));
    const ino_t before = inode();
    // Same values, same inode: the file was not replaced at all.
    m_settings.writeStrings(sixKeys("55000"));
    EXPECT_EQ(inode(), before);
    m_settings.writeStrings(sixKeys("55001"));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(m_settings.readString("Samsung_TV", "RemotePort", {}), "55001");
}

// The file has a UTF-8 mark, a comment, mixed CRLF and LF endings, spaces and a tab around names,
// a lower-case section name, and no final newline. Rewriting the values it already holds must keep
// every byte. Changing two values must alter only those value texts, keeping the space before '='
// and the tab indent.
TEST_F(SettingsFileBatchTest, AHandEditedFileKeepsEveryByteButTheNewValues)
{
    const std::string handEdited = "\xEF\xBB\xBF; by hand\r\n"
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
    m_settings.writeStrings(sixKeys("55000")); // what it holds already
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(bytes(), handEdited);

    std::vector<SettingsEntry> entries = sixKeys("55001");
    // entries[3] is the RemoteHost of the second section, so the changes land in both sections.
    entries[3].value = "10.0.0.6";
    m_settings.writeStrings(entries);
    EXPECT_EQ(bytes(),
        replaced(replaced(handEdited, "RemotePort =55000", "RemotePort =55001"),
            "\tRemoteHost=10.0.0.5", "\tRemoteHost=10.0.0.6"));
}

// The bad value is the last of six entries, so the whole batch must be checked before anything is
// written. The file keeps port 55000.
TEST_F(SettingsFileBatchTest, OneBadEntryStoresNone)
{
    m_settings.writeStrings(sixKeys("55000"));
    const std::string before = bytes();
    std::vector<SettingsEntry> entries = sixKeys("1");
    entries.back().value = "two\nlines";
    EXPECT_THROW(m_settings.writeStrings(entries), SettingsWriteError);
    EXPECT_EQ(bytes(), before);
}

} // namespace
