/*
 * Turns the sender's reports into status-bar texts: the send outcome, the host with its connection
 * error code, how many clicks wait or were dropped, and the message for a bad port text.
 */
#include "status_texts.h"

using namespace Qt::StringLiterals;

namespace StatusTexts {

QString outcome(bool sent)
{
    return sent ? u"Key Code Send Ok"_s : u"Key Code Send Error"_s;
}

QString connection(const QString &host, int errorCode)
{
    if (errorCode == 0)
        return host + u"    Baglandı"_s;
    return host + u"   hata_"_s + QString::number(errorCode);
}

QString activity(const SendActivity &activity)
{
    if (activity.sending) {
        // Sending with 3 held gives "Sending… +3"; not sending with notSent 0 gives an empty text.
        return activity.held > 0 ? u"Sending… +"_s + QString::number(activity.held)
                                 : u"Sending…"_s;
    }
    return activity.notSent > 0 ? QString::number(activity.notSent) + u" not sent"_s : QString();
}

QString portError(const QString &portText)
{
    return u"'%1' is not a valid port number or service name"_s.arg(portText);
}

} // namespace StatusTexts
