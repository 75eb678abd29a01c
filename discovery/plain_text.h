#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text a device on the network sent, made fit to be shown in one line of a
// list or a tab-separated listing. Pure.

// One line of plain UTF-8 text: control characters and line or paragraph
// separators become blanks; format characters (bidirectional overrides,
// isolates and marks, zero-width characters, soft hyphens, tags), encoded
// surrogates and bytes that are no UTF-8 are dropped, so no name can reorder
// or hide what is shown beside it; blanks (any Unicode space) are simplified
// to single spaces. At most maxLength UTF-16 code units, the unit the window
// counts in, so a name is cut where a list shows it cut; a character beyond
// 16 bits that the limit would split goes whole.
std::string plainLine(std::string_view text, std::size_t maxLength);
