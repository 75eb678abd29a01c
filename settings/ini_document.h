#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The INI rules of the settings file, on the file's bytes. Written by hand
// because the packaged INI library rewrites the whole file on save (it drops
// comments at the end of a section and normalises blank lines), and a user's
// hand-edited file must come back unchanged but for the one value written.
//
// Section and key names match without regard to ASCII letter case; the
// first matching section and the first matching key in it count. Values
// are trimmed of blanks; lines starting with ';' or '#' are comments.
namespace ini {

std::optional<QByteArray> readValue(
    QByteArrayView file, QByteArrayView section, QByteArrayView key);

// The file with the key set to value: its line is replaced in place, or it
// is added at the end of its section, or a new section is appended. Every
// other line stays byte for byte; the file's own line ends are kept.
QByteArray withValue(
    QByteArrayView file, QByteArrayView section, QByteArrayView key, QByteArrayView value);

} // namespace ini
