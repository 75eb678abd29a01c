#include "send_command.h"

#include "address_lookup.h"
#include "frames.h"
#include "send_poll_loop.h"
#include "settings_file.h"
#include "settings_location.h"
#include "settings_schema.h"
#include "settings_target.h"
#include "target_plan.h"
#include "value_text.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <vector>

std::optional<std::string> settingsProblem(const SettingsFile &settings, bool named)
{
    if (named && !settings.exists())
        return "no settings file " + settings.path();
    return settings.readProblem();
}

std::optional<std::string> portProblem(const std::string &port, const SettingsFile &settings)
{
    const std::optional<std::uint16_t> number = lookUpPort(port);
    if (!number) {
        return "RemotePort '" + escapeControlCharacters(port) + "' in " + settings.path()
            + " is neither a service name nor a number from 0 to 65535";
    }
    // As the options dialog says: no TV listens there.
    if (*number == 0)
        return "no TV listens on port 0: give a port from 1 to 65535";
    return std::nullopt;
}

std::string sendItemLabel(const SendItem &item)
{
    const std::string shown
        = escapeControlCharacters(valueText(item.value, std::numeric_limits<std::size_t>::max()));
    return item.kind == SendItem::Kind::Key ? shown : "text \"" + shown + "\"";
}

namespace {

// A file that names no TV must not send to the built-in address, a TV its
// user never chose; only a run without any settings file does.
std::optional<std::string> missingTvProblem(
    const SettingsFile &settings, const SendOptions &options)
{
    if (options.overrides.host || !settings.exists()
        || settings.contains(SettingsSchema::TvSection, SettingsSchema::TvHostKey))
        return std::nullopt;
    return "no TV address: RemoteHost is missing in " + settings.path()
        + "; use --host or run telequill once";
}

// Every packet starts with the same head, built once.
std::vector<SendSequence::Step> buildSteps(
    const std::vector<SendItem> &items, const std::string &head)
{
    // The lengths were checked with the arguments: every frame can be built.
    std::vector<SendSequence::Step> steps;
    steps.reserve(items.size());
    for (const SendItem &item : items) {
        const std::string packet = item.kind == SendItem::Kind::Key ? *keyCommandFrame(item.value)
                                                                    : *textCommandFrame(item.value);
        steps.push_back({sendItemLabel(item), head + packet});
    }
    return steps;
}

} // namespace

int runSendCommand(const SendOptions &options, const SendSequence::ErrorSink &errors)
{
    const auto &error = errors;
    const SettingsFile settings(options.settingsPath.value_or(settingsPathInUse()));
    auto problem = settingsProblem(settings, options.settingsPath.has_value());
    if (!problem)
        problem = missingTvProblem(settings, options);
    if (problem) {
        error(*problem);
        return ExitCode::UsageError;
    }
    const std::optional<std::string> head = packetHead(readPcIdentity(settings));
    if (!head) {
        error("the PC address and MAC in " + settings.path() + " are too long to send");
        return ExitCode::UsageError;
    }
    // Read once, as the PC identity is: a settings edit while a run goes on
    // never splits its keys between two TVs.
    const SendTarget target = SettingsTargetSource(settings, options.overrides).currentTarget();
    if (const auto badPort = portProblem(target.port, settings)) {
        error(*badPort);
        return ExitCode::UsageError;
    }

    SendMachine machine([attempt = attemptTarget(target)] { return attempt; });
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
