#pragma once

#include <QString>

// Text a device on the network sent, made fit to be shown in one line of a
// list or a tab-separated listing. Pure.

// One line of plain text, at most maxLength UTF-16 units: control
// characters and line or paragraph separators become blanks; format
// characters (bidirectional overrides, isolates and marks, zero-width
// characters, soft hyphens, tags) and unpaired surrogates are dropped, so no
// name can reorder or hide what is shown beside it; blanks are simplified. A
// character of two UTF-16 units that the limit would split goes whole.
QString plainLine(const QString &text, qsizetype maxLength);
