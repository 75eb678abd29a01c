#pragma once

#include "send_status.h"

#include <QString>

// The main window's words for what the sender reports. The outcome and
// connection texts are the ones users of the original remote know; keep
// them byte for byte.
namespace StatusTexts {

QString outcome(bool sent); // "Key Code Send Ok" or "Key Code Send Error"
// host + "    Baglandı" when errorCode is 0, else host + "   hata_" + the code.
QString connection(const QString &host, int errorCode);
// Short enough for the 100-pixel activity panel: "Sending… +3" while three
// clicks wait behind the attempt under way, "3 not sent" once they were
// dropped; empty when there is nothing to say.
QString activity(const SendActivity &activity);
// The error box's message for a port text that is neither a service name
// nor a number.
QString portError(const QString &portText);

} // namespace StatusTexts
