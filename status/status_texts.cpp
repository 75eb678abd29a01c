/*
 * Builds the status bar's and the error box's words from what the sender reports. Host and port
 * texts are escaped so that control characters show as escapes, and setting names come from the
 * schema's key constants, decoded as UTF-8.
 */
#include "status_texts.h"

#include "address_lookup.h"
#include "settings_schema.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString keyName(std::string_view key)
{
    // The view need not end in a NUL, so its size is passed explicitly.
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// A host or port text as a status line shows it: control characters written out.
QString escaped(std::string_view text)
{
    return QString::fromStdString(escapeControlCharacters(text));
}

} // namespace

namespace StatusTexts {

QString outcome(bool sent)
{
    return sent ? u"Key Code Send Ok"_s : u"Key Code Send Error"_s;
}

QString connection(const QString &host, int errorCode)
{
    // The host is turned into std::string so that escapeControlCharacters can act on it before the
    // suffix is added.
    const QString shown = escaped(host.toStdString());
    if (errorCode == 0)
        return shown + u"    Baglandı"_s;
    return shown + u"   hata_"_s + QString::number(errorCode);
}

QString activity(const SendActivity &activity)
{
    if (activity.sending) {
        // held counts the clicks waiting behind the attempt under way; notSent is shown only while
        // nothing is sending.
        return activity.held > 0 ? u"Sending… +"_s + QString::number(activity.held) : u"Sending…"_s;
    }
    return activity.notSent > 0 ? QString::number(activity.notSent) + u" not sent"_s : QString();
}

QString tvAnswer(TvAnswer answer)
{
    switch (answer) {
    case TvAnswer::Asking:
        return u"Allow this PC on the TV"_s;
    case TvAnswer::Refused:
        return u"Refused by the TV"_s;
    case TvAnswer::Allowed:
        break;
    }
    // Allowed, or any value outside the enum, gives an empty text, so there is nothing to show.
    return {};
}

QString tvAnswerAdvice(TvAnswer answer)
{
    switch (answer) {
    case TvAnswer::Asking:
        return u"The TV asks whether to allow this PC. Answer the question on the TV's screen "
               u"with the TV's own remote."_s;
    case TvAnswer::Refused:
        return u"The TV refused this PC and ignores its keys. Allow the PC again in the TV's "
               u"menu for network remotes, with the TV's own remote."_s;
    case TvAnswer::Allowed:
        break;
    }
    return {};
}

QString portError(const QString &portText, const QString &settingsPath)
{
    return u"'%1' is not a valid port number or service name (%2 in %3)"_s.arg(
        escaped(portText.toStdString()), keyName(SettingsSchema::TvPortKey),
        QDir::toNativeSeparators(settingsPath));
}

QString keptTarget(const QString &problem, const SendTarget &usedTarget)
{
    // problem comes first, then a newline, then the host, port and timeout that were used, each
    // after its setting's name.
    return u"%1\nUsing the values last read: %2 %3, %4 %5, %6 %7 ms"_s.arg(problem,
        keyName(SettingsSchema::TvHostKey), escaped(usedTarget.host),
        keyName(SettingsSchema::TvPortKey), escaped(usedTarget.port),
        keyName(SettingsSchema::ConnectTimeoutKey), QString::number(usedTarget.connectTimeoutMs));
}

} // namespace StatusTexts
