#pragma once

#include <QByteArray>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the
// bytes as they stand: the TV decodes every identity and command field so.
QByteArray base64Encode(const QByteArray &bytes);
