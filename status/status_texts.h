#pragma once

#include "send_status.h"
#include "send_target.h"

#include <QString>

// The main window's words for what the sender reports. The outcome and
// connection texts are the ones users of the original remote know; keep
// them byte for byte.
namespace StatusTexts {

QString outcome(bool sent); // "Key Code Send Ok" or "Key Code Send Error"
// host + "    Baglandı" when errorCode is 0, else host + "   hata_" + the code;
// control characters in the host are shown as escapes (\0, \x01).
QString connection(const QString &host, int errorCode);
// Short enough for the third panel (150 pixels): "Sending… +3" while three
// clicks wait behind the attempt under way, "3 not sent" once they were
// dropped; empty when there is nothing to say.
QString activity(const SendActivity &activity);
// What the TV said of this PC, when that is worth a word: "Allow this PC on
// the TV" while it asks, "Refused by the TV" after a refusal; empty once
// allowed.
QString tvAnswer(TvAnswer answer);
// What the user can do about it, for the panel's tooltip.
QString tvAnswerAdvice(TvAnswer answer);
// The error box's message for a port text that is neither a service name
// nor a number, with the setting and the file it came from: "'-1' is not a
// valid port number or service name (RemotePort in <file>)".
QString portError(const QString &portText, const QString &settingsPath);
// Why the settings file gave no TV host for a send, and the values it was
// sent with instead (those last read).
QString keptTarget(const QString &problem, const SendTarget &usedTarget);

} // namespace StatusTexts
