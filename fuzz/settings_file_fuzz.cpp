// Whole settings files through SettingsFile, as the programs read them:
// any bytes, with line ends of every kind. What a file says never depends
// on which line ends it uses; what SettingsFile reads from disk is what the
// INI rules read from the bytes (nothing at all from UTF-16 text); an edit
// adds only line ends of the kinds the file already uses.

#include "fuzz_check.h"
#include "ini_document.h"
#include "settings_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <iterator>

namespace {

struct Name {
    const char *section;
    const char *key;
};

constexpr Name Names[] = {
    {"Samsung_TV", "RemoteHost"},
    {"samsung_tv", "RemotePort"},
    {"Remote_PC", "RemoteName"},
    {"a", "k"},
    {"A", "j"},
};

constexpr std::array<QByteArrayView, 3> LineEnds = {"\n", "\r", "\r\n"};

// Each LF of the input becomes LF, CR or CR LF, as the bits of `choice`
// say in turn; everything else stays.
QByteArray withLineEnds(QByteArrayView body, std::uint8_t choice)
{
    QByteArray file;
    file.reserve(body.size() * 2);
    unsigned bit = 0;
    for (const char c : body) {
        if (c != '\n') {
            file.append(c);
            continue;
        }
        file.append(LineEnds[((choice >> (bit % 8)) & 3u) % LineEnds.size()]);
        bit += 2;
    }
    return file;
}

// Every line end made LF.
QByteArray lfOnly(QByteArrayView file)
{
    return file.toByteArray().replace("\r\n", "\n").replace('\r', '\n');
}

struct LineEndCount {
    qsizetype lf = 0, cr = 0, crLf = 0;
};

LineEndCount countLineEnds(QByteArrayView file)
{
    LineEndCount count;
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') {
            ++count.crLf;
            ++i;
        } else if (file[i] == '\r') {
            ++count.cr;
        } else if (file[i] == '\n') {
            ++count.lf;
        }
    }
    return count;
}

// Kinds of line end the write added must be kinds the file had, unless it
// had none (then LF).
bool sameKindsOfLineEnd(const LineEndCount &before, const LineEndCount &after)
{
    const bool hadAny = before.lf + before.cr + before.crLf > 0;
    const auto added = [&](qsizetype was, qsizetype is) { return is > was; };
    const auto allowed = [&](qsizetype was) { return was > 0; };
    if (added(before.cr, after.cr) && !allowed(before.cr))
        return false;
    if (added(before.crLf, after.crLf) && !allowed(before.crLf))
        return false;
    if (added(before.lf, after.lf) && hadAny && !allowed(before.lf))
        return false;
    return true;
}

bool startsWithUtf16Mark(QByteArrayView file)
{
    return file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF");
}

// In memory where the system offers it: ext4 flushes a file truncated and
// written again at its close, which made a run six times slower.
QString folderTemplate()
{
    const QString shared = QStringLiteral("/dev/shm");
    const QString base = QDir(shared).exists() ? shared : QDir::tempPath();
    return base + QStringLiteral("/settings_file_fuzz-XXXXXX");
}

const QString &filePath()
{
    static const QTemporaryDir dir(folderTemplate());
    static const QString path = dir.filePath(QStringLiteral("Telequill.ini"));
    return path;
}

void store(const QByteArray &bytes)
{
    QFile file(filePath());
    fuzzCheck(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "the test file can be written");
}

std::optional<QString> expectedRead(QByteArrayView file, const Name &name)
{
    if (startsWithUtf16Mark(file))
        return std::nullopt;
    const auto value = ini::readValue(file, name.section, name.key);
    if (!value)
        return std::nullopt;
    return QString::fromLocal8Bit(*value).left(SettingsFile::MaxValueLength);
}

std::optional<QString> readThrough(const SettingsFile &settings, const Name &name)
{
    const QString section = QString::fromLatin1(name.section);
    return settings.readStoredStrings(section, {QString::fromLatin1(name.key)}).front();
}

bool storable(QByteArrayView value)
{
    return value.trimmed() == value && !value.contains('\n') && !value.contains('\r');
}

} // namespace

// Input: one byte choosing the name, one choosing line ends, the value up
// to the first zero byte, then the file with LF for every line end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const Name &name = Names[static_cast<std::uint8_t>(input[0]) % std::size(Names)];
    const auto choice = static_cast<std::uint8_t>(input[1]);
    const QByteArrayView rest = input.sliced(2);
    const qsizetype zero = rest.indexOf('\0');
    if (zero < 0)
        return 0;
    const QByteArrayView value = rest.first(zero);
    const QByteArray file = withLineEnds(rest.sliced(zero + 1), choice);

    for (const Name &each : Names) {
        fuzzCheck(ini::readValue(file, each.section, each.key)
                == ini::readValue(lfOnly(file), each.section, each.key),
            "line ends of any kind say the same");
    }

    store(file);
    SettingsFile settings(filePath());
    fuzzCheck(settings.readProblem().has_value() == startsWithUtf16Mark(file),
        "only UTF-16 text is refused");
    for (const Name &each : Names)
        fuzzCheck(readThrough(settings, each) == expectedRead(file, each),
            "the file on disk reads as its bytes");

    // The edit a save makes, on the bytes (SettingsFile's own save syncs
    // to disk, far too slow to run here): it keeps the file's line ends.
    if (startsWithUtf16Mark(file) || !storable(value))
        return 0;
    const QByteArray written = ini::withValue(file, name.section, name.key, value);
    fuzzCheck(sameKindsOfLineEnd(countLineEnds(file), countLineEnds(written)),
        "a write adds only line ends the file uses");
    store(written);
    SettingsFile after(filePath());
    fuzzCheck(readThrough(after, name)
            == QString::fromLocal8Bit(value).left(SettingsFile::MaxValueLength),
        "the written value reads back from disk");
    return 0;
}
