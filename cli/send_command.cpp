#include "send_command.h"

#include "address_lookup.h"
#include "frames.h"
#include "send_status.h"
#include "settings_file.h"
#include "settings_location.h"
#include "settings_schema.h"
#include "wired_sender.h"

#include <QDir>
#include <QEventLoop>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

std::optional<QString> settingsProblem(const SettingsFile &settings, bool named)
{
    if (named && !settings.exists())
        return u"no settings file %1"_s.arg(QDir::toNativeSeparators(settings.path()));
    return settings.readProblem();
}

namespace {

// A file that names no TV must not send to the built-in address, a TV its
// user never chose; only a run without any settings file does.
std::optional<QString> missingTvProblem(const SettingsFile &settings, const SendOptions &options)
{
    if (options.overrides.host || !settings.exists()
        || settings.contains(SettingsSchema::TvSection, SettingsSchema::TvHostKey))
        return std::nullopt;
    return u"no TV address: RemoteHost is missing in %1; use --host or run telequill once"_s.arg(
        QDir::toNativeSeparators(settings.path()));
}

// Every packet starts with the same head, built once.
QList<SendSequence::Step> buildSteps(const QList<SendItem> &items, const std::string &head)
{
    // The lengths were checked with the arguments: every frame can be built.
    QList<SendSequence::Step> steps;
    steps.reserve(items.size());
    for (const SendItem &item : items) {
        if (item.kind == SendItem::Kind::Key) {
            steps.append({QString::fromLocal8Bit(item.value),
                QByteArray::fromStdString(head + *keyCommandFrame(item.value.toStdString()))});
        } else {
            steps.append({u"text \"%1\""_s.arg(QString::fromLocal8Bit(item.value)),
                QByteArray::fromStdString(head + *textCommandFrame(item.value.toStdString()))});
        }
    }
    return steps;
}

} // namespace

int runSendCommand(const SendOptions &options, const SendSequence::ErrorSink &errors)
{
    const SettingsFile settings(options.settingsPath.value_or(settingsPathInUse()));
    auto problem = settingsProblem(settings, options.settingsPath.has_value());
    if (!problem)
        problem = missingTvProblem(settings, options);
    if (problem) {
        errors(*problem);
        return ExitCode::UsageError;
    }
    const std::optional<std::string> head = packetHead(readPcIdentity(settings));
    if (!head) {
        errors(u"the PC address and MAC in %1 are too long to send"_s.arg(
            QDir::toNativeSeparators(settings.path())));
        return ExitCode::UsageError;
    }
    // Scripts want results, not status texts: they come from the sequence.
    SilentStatusView view;
    WiredSender wired(settings, view, options.overrides);
    const QString port = wired.targets().currentTarget().port;
    const std::optional<std::uint16_t> number = lookUpPort(port);
    if (!number) {
        errors(
            u"RemotePort '%1' in %2 is neither a service name nor a number from 0 to 65535"_s.arg(
                escapeControlCharacters(port), QDir::toNativeSeparators(settings.path())));
        return ExitCode::UsageError;
    }
    // As --discover and the options dialog say: no TV listens there.
    if (*number == 0) {
        errors(u"no TV listens on port 0: give a port from 1 to 65535"_s);
        return ExitCode::UsageError;
    }

    // Whoever gives a connection longer than the TV's question usually
    // takes gets that long for its answer too.
    wired.sender().answerReaders().setQuestionWaitMs(
        std::max(AnswerReaders::QuestionWaitMs, options.overrides.connectTimeoutMs.value_or(0)));
    SendSequence sequence(
        wired.sender(), buildSteps(options.items, *head), options.delayMs, errors);
    QEventLoop loop;
    QObject::connect(&sequence, &SendSequence::finished, &loop, &QEventLoop::quit);
    sequence.start();
    if (!sequence.isFinished())
        loop.exec();
    return sequence.exitCode();
}
