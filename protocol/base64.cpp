#include "base64.h"

QByteArray base64Encode(const QByteArray &bytes)
{
    // Qt's default encoding is exactly the RFC 4648 base alphabet with padding.
    return bytes.toBase64();
}
