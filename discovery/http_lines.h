#pragma once

#include <optional>
#include <string_view>

// The line-based head shared by SSDP answers and HTTP answers.

// The next line (without its CR LF or bare LF), advancing `rest` past it.
std::string_view takeLine(std::string_view &rest);

// "HTTP/1.1 200 OK", "HTTP/1.0 200": the reason phrase is not looked at.
bool isOkStatusLine(std::string_view line);

struct HeaderField {
    std::string_view name; // as written; compare with equalsIgnoringCase()
    std::string_view value; // without the blanks around it
};
// Nothing for a line that is no "name: value".
std::optional<HeaderField> headerField(std::string_view line);

// Header names are ASCII and case-insensitive; no locale decides here.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Without the ASCII blanks (space, tab, line breaks, form feed) around it.
std::string_view trimmed(std::string_view text);
