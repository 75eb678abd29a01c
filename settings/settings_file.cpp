#include "settings_file.h"

#include "atomic_write.h"
#include "ini_document.h"
#include "value_text.h"

#include <ctime>

namespace {

std::int64_t nowNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A line break would end the line early and let the rest of the value stand
// in the file as keys or sections of its own.
void refuseLineBreaks(const std::string &path, const SettingsEntry &entry)
{
    if (holdsLineBreak(entry.section) || holdsLineBreak(entry.key) || holdsLineBreak(entry.value))
        throw SettingsWriteError(
            "Unable to write to " + path + ": the value of " + entry.key + " holds a line break");
}

} // namespace

SettingsWriteError::SettingsWriteError(const std::string &message)
    : std::runtime_error(message)
{
}

SettingsFile::SettingsFile(std::string fullPath, std::int64_t racyWindowNs)
    : m_path(std::move(fullPath))
    , m_racyWindowNs(racyWindowNs)
{
}

// Timestamps advance in steps of the kernel's coarse clock (and of seconds
// on some file systems): a file rewritten in place, at the same size, within
// one step of being read would look unchanged. Bytes read that close to the
// file's last change are therefore never trusted for a later read.
const SettingsBytes &SettingsFile::currentRead() const
{
    const FileIdentity identity = statIdentity(m_path);
    // A file that was not there and still is not needs no second look:
    // without this, every packet sent without a settings file would pay for
    // a failed open and a new parse.
    const bool stillAbsent
        = m_cachedRead.status == SettingsBytes::Status::Absent && !identity.exists;
    const bool trusted = stillAbsent
        || (m_cachedRead.status == SettingsBytes::Status::Read && m_cachedRead.identity == identity
            && m_cachedAtNs - identity.changedNs > m_racyWindowNs);
    if (!trusted) {
        m_cachedAtNs = nowNs();
        m_cachedRead = readSettingsBytes(m_path);
        m_lastRead.reset();
    }
    return m_cachedRead;
}

std::string SettingsFile::readString(
    std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return readStrings(section, {{std::string(key), std::string(defaultValue)}}).front();
}

std::vector<std::string> SettingsFile::readStrings(
    std::string_view section, const std::vector<KeyDefault> &keys) const
{
    std::vector<std::string> names;
    names.reserve(keys.size());
    for (const KeyDefault &key : keys)
        names.push_back(key.key);
    const std::vector<std::optional<std::string>> stored = readStoredStrings(section, names);
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        values.push_back(stored[i].value_or(keys[i].defaultValue));
    return values;
}

std::vector<std::optional<std::string>> SettingsFile::readStoredStrings(
    std::string_view section, const std::vector<std::string> &keys) const
{
    const SettingsBytes &file = currentRead();
    // The same keys again from the same bytes (the sender asks before every
    // packet): parsing and converting them again would give the same answer.
    if (m_lastRead && m_lastRead->section == section && m_lastRead->keys == keys)
        return m_lastRead->values;
    std::vector<std::optional<std::string>> values;
    values.reserve(keys.size());
    for (const std::string &key : keys) {
        const auto value = file.status == SettingsBytes::Status::Read
            ? ini::readValue(file.bytes, section, key)
            : std::nullopt;
        values.push_back(value ? std::optional(valueText(*value, MaxValueLength)) : std::nullopt);
    }
    m_lastRead = StringsRead {std::string(section), keys, values};
    return values;
}

bool SettingsFile::contains(std::string_view section, std::string_view key) const
{
    return readStoredStrings(section, {std::string(key)}).front().has_value();
}

std::optional<std::string> SettingsFile::readProblem() const
{
    const SettingsBytes &file = currentRead();
    if (file.status != SettingsBytes::Status::Unreadable)
        return std::nullopt;
    return "Unable to read " + m_path + ": " + file.reason;
}

bool SettingsFile::exists() const
{
    return currentRead().status != SettingsBytes::Status::Absent;
}

void SettingsFile::writeString(
    std::string_view section, std::string_view key, std::string_view value)
{
    writeStrings({{std::string(section), std::string(key), std::string(value)}});
}

void SettingsFile::writeStrings(const std::vector<SettingsEntry> &entries)
{
    for (const SettingsEntry &entry : entries)
        refuseLineBreaks(m_path, entry);

    const std::string failure = "Unable to write to " + m_path;
    // A fresh look, not the kept one: what is written must build on the
    // file as it is now. Writing over one that cannot be read would lose it.
    const SettingsBytes current = readSettingsBytes(m_path);
    if (current.status == SettingsBytes::Status::Unreadable)
        throw SettingsWriteError(failure);
    const bool exists = current.status == SettingsBytes::Status::Read;

    std::string updated = current.bytes;
    for (const SettingsEntry &entry : entries)
        updated = ini::withValue(updated, entry.section, entry.key, entry.value);
    if (exists && updated == current.bytes)
        return;

    if (!replaceFileAtomically(m_path, updated))
        throw SettingsWriteError(failure);
}
