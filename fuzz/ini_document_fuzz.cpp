// The INI editor on any file: the written value reads back, every other key
// reads as before, and the input's bytes all stay but for the old value.

#include "fuzz_check.h"
#include "ini_document.h"

#include <strings.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace {

struct Name {
    const char *section;
    const char *key;
};

// Names in the letter cases a hand-edited file may hold.
constexpr Name Names[] = {
    {"Samsung_TV", "RemoteHost"},
    {"Samsung_TV", "RemotePort"},
    {"SAMSUNG_TV", "model"},
    {"Remote_PC", "RemoteHost"},
    {"remote_pc", "RemoteMac"},
    {"Remote_PC", "RemoteName"},
    {"a", "k"},
    {"A", "j"},
};

bool sameName(const Name &a, const Name &b)
{
    return ::strcasecmp(a.section, b.section) == 0 && ::strcasecmp(a.key, b.key) == 0;
}

// Values come back without surrounding blanks and never hold a line
// break: SettingsFile refuses those.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool storable(std::string_view value)
{
    const bool trimmed = value.empty() || (!isSpace(value.front()) && !isSpace(value.back()));
    return trimmed && value.find_first_of("\r\n") == std::string_view::npos;
}

std::size_t commonPrefix(std::string_view a, std::string_view b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

std::size_t commonSuffix(std::string_view a, std::string_view b, std::size_t limit)
{
    std::size_t n = 0;
    while (
        n < a.size() - limit && n < b.size() - limit && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

} // namespace

// Input: one byte choosing the name, the value up to the first zero byte,
// then the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const Name &name = Names[static_cast<std::uint8_t>(input[0]) % std::size(Names)];
    const std::string_view rest = input.substr(1);
    const std::size_t zero = rest.find('\0');
    if (zero == std::string_view::npos)
        return 0;
    const std::string_view value = rest.substr(0, zero);
    const std::string_view file = rest.substr(zero + 1);
    if (!storable(value))
        return 0;

    const auto old = ini::readValue(file, name.section, name.key);
    const std::string written = ini::withValue(file, name.section, name.key, value);

    fuzzCheck(ini::readValue(written, name.section, name.key) == std::string(value),
        "the written value reads back");
    for (const Name &other : Names) {
        if (!sameName(other, name)) {
            fuzzCheck(ini::readValue(written, other.section, other.key)
                    == ini::readValue(file, other.section, other.key),
                "every other key reads as before");
        }
    }

    // What the write took out of the input: nothing, or bytes of the old
    // value's line.
    const std::size_t prefix = commonPrefix(file, written);
    const std::size_t suffix = commonSuffix(file, written, prefix);
    const std::string_view removed = file.substr(prefix, file.size() - prefix - suffix);
    if (!old)
        fuzzCheck(removed.empty(), "adding a key removes no byte");
    else
        fuzzCheck(removed.size() <= old->size()
                && removed.find_first_of("\r\n") == std::string_view::npos,
            "replacing a value removes bytes of that value only");
    if (old && *old == value)
        fuzzCheck(written == file, "writing the stored value changes nothing");
    return 0;
}
