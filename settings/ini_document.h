#pragma once

#include <optional>
#include <string>
#include <string_view>

// The INI rules of the settings file, on the file's bytes. Written by hand
// because the packaged INI library rewrites the whole file on save (it drops
// comments at the end of a section and normalises blank lines), and a user's
// hand-edited file must come back unchanged but for the one value written.
//
// Section and key names match without regard to ASCII letter case; the
// first matching section and the first matching key in it count. Values
// are trimmed of blanks; lines starting with ';' or '#' are comments. A
// line ends at CR LF, LF or a lone CR. A UTF-8 byte order mark at the start
// is no part of the first line.
namespace ini {

std::optional<std::string> readValue(
    std::string_view file, std::string_view section, std::string_view key);

// The file with the key set to value: only the old value's bytes are
// replaced (indentation and blanks around '=' stay), or a line is added at
// the end of the key's section, or a new section is appended. Every other
// byte stays, line ends included; an added line ends like its neighbour
// (so a CR-only file stays CR-only).
std::string withValue(
    std::string_view file, std::string_view section, std::string_view key, std::string_view value);

} // namespace ini
