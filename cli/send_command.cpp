#include "send_command.h"

#include "address_lookup.h"
#include "frames.h"
#include "send_poll_loop.h"
#include "settings_file.h"
#include "settings_location.h"
#include "settings_schema.h"
#include "settings_target.h"

#include <QDir>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

std::optional<QString> settingsProblem(const SettingsFile &settings, bool named)
{
    if (named && !settings.exists())
        return u"no settings file %1"_s.arg(QString::fromStdString(settings.path()));
    if (const auto problem = settings.readProblem())
        return QString::fromStdString(*problem);
    return std::nullopt;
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
        QString::fromStdString(settings.path()));
}

// Every packet starts with the same head, built once.
std::vector<SendSequence::Step> buildSteps(const QList<SendItem> &items, const std::string &head)
{
    // The lengths were checked with the arguments: every frame can be built.
    std::vector<SendSequence::Step> steps;
    steps.reserve(static_cast<std::size_t>(items.size()));
    for (const SendItem &item : items) {
        if (item.kind == SendItem::Kind::Key) {
            steps.push_back({QString::fromLocal8Bit(item.value).toStdString(),
                head + *keyCommandFrame(item.value.toStdString())});
        } else {
            steps.push_back({u"text \"%1\""_s.arg(QString::fromLocal8Bit(item.value)).toStdString(),
                head + *textCommandFrame(item.value.toStdString())});
        }
    }
    return steps;
}

AttemptTarget attemptTarget(const SendTarget &target)
{
    return {target.host.toStdString(), target.port.toStdString(),
        std::chrono::milliseconds(target.connectTimeoutMs)};
}

} // namespace

int runSendCommand(const SendOptions &options, const SendSequence::ErrorSink &errors)
{
    const auto error = [&errors](const QString &line) { errors(line.toStdString()); };
    const SettingsFile settings(
        options.settingsPath ? options.settingsPath->toStdString() : settingsPathInUse());
    auto problem = settingsProblem(settings, options.settingsPath.has_value());
    if (!problem)
        problem = missingTvProblem(settings, options);
    if (problem) {
        error(*problem);
        return ExitCode::UsageError;
    }
    const std::optional<std::string> head = packetHead(readPcIdentity(settings));
    if (!head) {
        error(u"the PC address and MAC in %1 are too long to send"_s.arg(
            QString::fromStdString(settings.path())));
        return ExitCode::UsageError;
    }
    const SettingsTargetSource targets(settings, options.overrides);
    const QString port = targets.currentTarget().port;
    const std::optional<std::uint16_t> number = lookUpPort(port);
    if (!number) {
        error(u"RemotePort '%1' in %2 is neither a service name nor a number from 0 to 65535"_s.arg(
            escapeControlCharacters(port), QString::fromStdString(settings.path())));
        return ExitCode::UsageError;
    }
    // As --discover and the options dialog say: no TV listens there.
    if (*number == 0) {
        error(u"no TV listens on port 0: give a port from 1 to 65535"_s);
        return ExitCode::UsageError;
    }

    SendMachine machine([&targets] { return attemptTarget(targets.currentTarget()); });
    // Whoever gives a connection longer than the TV's question usually
    // takes gets that long for its answer too.
    machine.setQuestionWait(std::max(AnswerReading::QuestionWait,
        std::chrono::milliseconds(options.overrides.connectTimeoutMs.value_or(0))));
    // Scripts want results, not status texts: they come from the sequence.
    SendSequence sequence(machine, buildSteps(options.items, *head),
        std::chrono::milliseconds(options.delayMs), errors);
    SendPollLoop loop(sequence);
    sequence.start(SendClock::now());
    loop.run([&sequence] { return sequence.isFinished(); });
    return sequence.exitCode();
}
