// Whole settings files through SettingsFile, as the programs read them:
// any bytes, with line ends of every kind. What a file says never depends
// on which line ends it uses; what SettingsFile reads from disk is what the
// INI rules read from the bytes (nothing at all from UTF-16 text); an edit
// adds only line ends of the kinds the file already uses.

#include "fuzz_check.h"
#include "ini_document.h"
#include "settings_file.h"
#include "value_text.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <unistd.h>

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

constexpr std::array<std::string_view, 3> LineEnds = {"\n", "\r", "\r\n"};

// Each LF of the input becomes LF, CR or CR LF, as the bits of `choice`
// say in turn; everything else stays.
std::string withLineEnds(std::string_view body, std::uint8_t choice)
{
    std::string file;
    file.reserve(body.size() * 2);
    unsigned bit = 0;
    for (const char c : body) {
        if (c != '\n') {
            file.push_back(c);
            continue;
        }
        file.append(LineEnds[((choice >> (bit % 8)) & 3u) % LineEnds.size()]);
        bit += 2;
    }
    return file;
}

// Every line end made LF.
std::string lfOnly(std::string_view file)
{
    std::string lf;
    lf.reserve(file.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
            continue; // the LF that follows stands for both
        lf.push_back(file[i] == '\r' ? '\n' : file[i]);
    }
    return lf;
}

struct LineEndCount {
    std::size_t lf = 0, cr = 0, crLf = 0;
};

LineEndCount countLineEnds(std::string_view file)
{
    LineEndCount count;
    for (std::size_t i = 0; i < file.size(); ++i) {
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
    const auto added = [&](std::size_t was, std::size_t is) { return is > was; };
    const auto allowed = [&](std::size_t was) { return was > 0; };
    if (added(before.cr, after.cr) && !allowed(before.cr))
        return false;
    if (added(before.crLf, after.crLf) && !allowed(before.crLf))
        return false;
    if (added(before.lf, after.lf) && hadAny && !allowed(before.lf))
        return false;
    return true;
}

bool startsWithUtf16Mark(std::string_view file)
{
    return file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF");
}

// What SettingsFile refuses to read: UTF-16 text, and more than a settings
// file may hold.
bool refused(std::string_view file)
{
    return startsWithUtf16Mark(file) || file.size() > std::size_t(MaxSettingsFileBytes);
}

// In memory where the system offers it: ext4 flushes a file truncated and
// written again at its close, which made a run six times slower. Removed
// with its file when the run ends.
class Folder {
public:
    Folder()
    {
        const char *tmp = std::getenv("TMPDIR");
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
            : tmp && *tmp                                                  ? tmp
                                                                           : "/tmp";
        std::string pattern = base + "/settings_file_fuzz-XXXXXX";
        fuzzCheck(::mkdtemp(pattern.data()) != nullptr, "the test folder can be made");
        m_path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    std::string filePath() const { return m_path + "/Telequill.ini"; }

private:
    std::string m_path;
};

const std::string &filePath()
{
    static const Folder folder;
    static const std::string path = folder.filePath();
    return path;
}

void store(const std::string &bytes)
{
    std::ofstream file(filePath(), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    fuzzCheck(file.good(), "the test file can be written");
}

std::optional<std::string> expectedRead(std::string_view file, const Name &name)
{
    if (refused(file))
        return std::nullopt;
    const auto value = ini::readValue(file, name.section, name.key);
    if (!value)
        return std::nullopt;
    return valueText(*value, SettingsFile::MaxValueLength);
}

std::optional<std::string> readThrough(const SettingsFile &settings, const Name &name)
{
    return settings.readStoredStrings(name.section, {name.key}).front();
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool storable(std::string_view value)
{
    const bool trimmed = value.empty() || (!isSpace(value.front()) && !isSpace(value.back()));
    return trimmed && value.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

// Input: one byte choosing the name, one choosing line ends, the value up
// to the first zero byte, then the file with LF for every line end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const Name &name = Names[static_cast<std::uint8_t>(input[0]) % std::size(Names)];
    const auto choice = static_cast<std::uint8_t>(input[1]);
    const std::string_view rest = input.substr(2);
    const std::size_t zero = rest.find('\0');
    if (zero == std::string_view::npos)
        return 0;
    const std::string_view value = rest.substr(0, zero);
    const std::string file = withLineEnds(rest.substr(zero + 1), choice);

    for (const Name &each : Names) {
        fuzzCheck(ini::readValue(file, each.section, each.key)
                == ini::readValue(lfOnly(file), each.section, each.key),
            "line ends of any kind say the same");
    }

    store(file);
    SettingsFile settings(filePath());
    fuzzCheck(settings.readProblem().has_value() == refused(file),
        "only UTF-16 text and an over-long file are refused");
    for (const Name &each : Names)
        fuzzCheck(readThrough(settings, each) == expectedRead(file, each),
            "the file on disk reads as its bytes");

    // The edit a save makes, on the bytes (SettingsFile's own save syncs
    // to disk, far too slow to run here): it keeps the file's line ends.
    if (refused(file) || !storable(value))
        return 0;
    const std::string written = ini::withValue(file, name.section, name.key, value);
    fuzzCheck(sameKindsOfLineEnd(countLineEnds(file), countLineEnds(written)),
        "a write adds only line ends the file uses");
    if (refused(written))
        return 0;
    store(written);
    SettingsFile after(filePath());
    fuzzCheck(readThrough(after, name) == valueText(value, SettingsFile::MaxValueLength),
        "the written value reads back from disk");
    return 0;
}
