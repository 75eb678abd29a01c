// The INI editor on any file: the written value reads back, every other key
// reads as before, and the input's bytes all stay but for the old value.

#include "fuzz_check.h"
#include "ini_document.h"

#include <QByteArray>

#include <cstdint>
#include <iterator>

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
    return qstricmp(a.section, b.section) == 0 && qstricmp(a.key, b.key) == 0;
}

// Values come back without surrounding blanks and never hold a line
// break: SettingsFile refuses those.
bool storable(QByteArrayView value)
{
    return value.trimmed() == value && !value.contains('\n') && !value.contains('\r');
}

qsizetype commonPrefix(QByteArrayView a, QByteArrayView b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

qsizetype commonSuffix(QByteArrayView a, QByteArrayView b, qsizetype limit)
{
    qsizetype n = 0;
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
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const Name &name = Names[static_cast<std::uint8_t>(input[0]) % std::size(Names)];
    const QByteArrayView rest = input.sliced(1);
    const qsizetype zero = rest.indexOf('\0');
    if (zero < 0)
        return 0;
    const QByteArrayView value = rest.first(zero);
    const QByteArrayView file = rest.sliced(zero + 1);
    if (!storable(value))
        return 0;

    const auto old = ini::readValue(file, name.section, name.key);
    const QByteArray written = ini::withValue(file, name.section, name.key, value);

    fuzzCheck(ini::readValue(written, name.section, name.key) == value.toByteArray(),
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
    const qsizetype prefix = commonPrefix(file, written);
    const qsizetype suffix = commonSuffix(file, written, prefix);
    const QByteArrayView removed = file.sliced(prefix, file.size() - prefix - suffix);
    if (!old)
        fuzzCheck(removed.isEmpty(), "adding a key removes no byte");
    else
        fuzzCheck(
            removed.size() <= old->size() && !removed.contains('\n') && !removed.contains('\r'),
            "replacing a value removes bytes of that value only");
    if (old && *old == value)
        fuzzCheck(written == file, "writing the stored value changes nothing");
    return 0;
}
