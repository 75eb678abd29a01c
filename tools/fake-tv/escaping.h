#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace faketv {

// "0x48": one byte in upper-case hex, as the fake TV's reasons show bytes.
std::string hexByte(std::uint8_t byte);

// "0xC8 0x00": several bytes, each as hexByte() shows it.
std::string hexBytes(std::string_view bytes);

// Makes any bytes safe for one output line: "\" and "\"" get a backslash,
// bytes outside printable ASCII (0x20..0x7E) become \xHH. The result never
// holds a line break, so every report stays exactly one line.
std::string escapeBytes(std::string_view bytes);

// Only the bytes outside printable ASCII become \xHH; for texts whose quotes
// and backslashes are already meant as written, such as decoder reasons.
std::string escapeNonPrintable(std::string_view bytes);

// escapeBytes() in double quotes, for building reasons.
std::string quoted(std::string_view bytes);

} // namespace faketv
