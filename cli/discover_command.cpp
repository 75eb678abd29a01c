#include "discover_command.h"

#include "address_lookup.h"
#include "device_description.h"
#include "plain_text.h"
#include "send_command.h"
#include "settings_file.h"
#include "settings_location.h"
#include "settings_target.h"

#include <QDir>

using namespace Qt::StringLiterals;

int runDiscoverCommand(const SendOptions &options, const TvSearchRun &search,
    const std::function<void(const QString &line)> &lines,
    const std::function<void(const QString &line)> &errors)
{
    const SettingsFile settings(options.settingsPath.value_or(settingsPathInUse()));
    if (const auto problem = settingsProblem(settings, options.settingsPath.has_value())) {
        errors(*problem);
        return ExitCode::UsageError;
    }
    // --port was checked with the arguments; a port from the file is checked here.
    const QString portText = SettingsTargetSource(settings, options.overrides).currentTarget().port;
    const std::optional<std::uint16_t> port = lookUpPort(portText);
    if (!port) {
        errors(
            u"RemotePort '%1' in %2 is neither a service name nor a number from 0 to 65535"_s.arg(
                escapeControlCharacters(portText), QDir::toNativeSeparators(settings.path())));
        return ExitCode::UsageError;
    }
    if (*port == 0) {
        errors(u"no TV listens on port 0: give a port from 1 to 65535"_s);
        return ExitCode::UsageError;
    }

    const std::vector<SearchHit> found
        = search(*port, std::chrono::milliseconds(options.overrides.connectTimeoutMs.value_or(0)));
    if (found.empty()) {
        errors(u"No TV found on this network"_s);
        return ExitCode::NoTvFound;
    }
    // No field can hold a tab, a line break or a character that reorders the
    // line: what a device calls itself is cleaned once more on the way out.
    const auto field = [](const std::string &text) {
        return QString::fromStdString(plainLine(text, MaxDeviceNameLength));
    };
    for (const SearchHit &tv : found) {
        lines(u"%1\t%2\t%3\t%4"_s.arg(QString::fromStdString(ipv4Text(tv.address)))
                  .arg(*port)
                  .arg(field(tv.names.name), field(tv.names.model)));
    }
    return ExitCode::TvFound;
}
