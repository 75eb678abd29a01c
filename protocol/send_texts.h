#pragma once

#include <QString>

// The status texts of a send. The outcome and connection texts are the ones
// users of the original remote know; keep them byte for byte.
namespace SendTexts {

QString sendOk();
QString sendError();
// host + "    Baglandı"; in both, control characters in the host are
// shown as escapes (escapeControlCharacters()).
QString connected(const QString &host);
// host + "   hata_" + the system's error code
QString connectError(const QString &host, int errorCode);
// The system's description of an error code, e.g. "No route to host"; for
// NoAddressError, what that code means here.
QString errorDescription(int errorCode);
// Short enough for the 100-pixel activity panel: "Sending… +3" while three
// clicks wait behind the attempt under way, "3 not sent" once they were dropped.
QString activity(bool sending, qsizetype held, qsizetype notSent);

} // namespace SendTexts
