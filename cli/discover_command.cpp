#include "discover_command.h"

#include "address_lookup.h"
#include "device_description.h"
#include "plain_text.h"
#include "send_command.h"
#include "settings_file.h"
#include "settings_location.h"
#include "settings_target.h"

int runDiscoverCommand(const SendOptions &options, const TvSearchRun &search,
    const std::function<void(const std::string &line)> &lines,
    const std::function<void(const std::string &line)> &errors)
{
    const SettingsFile settings(options.settingsPath.value_or(settingsPathInUse()));
    if (const auto problem = settingsProblem(settings, options.settingsPath.has_value())) {
        errors(*problem);
        return ExitCode::UsageError;
    }
    // --port was checked with the arguments; a port from the file is checked here.
    const std::string portText
        = SettingsTargetSource(settings, options.overrides).currentTarget().port;
    if (const auto problem = portProblem(portText, settings)) {
        errors(*problem);
        return ExitCode::UsageError;
    }
    const std::uint16_t port = *lookUpPort(portText);

    const std::vector<SearchHit> found
        = search(port, std::chrono::milliseconds(options.overrides.connectTimeoutMs.value_or(0)));
    if (found.empty()) {
        errors("No TV found on this network");
        return ExitCode::NoTvFound;
    }
    // No field can hold a tab, a line break or a character that reorders the
    // line: what a device calls itself is cleaned once more on the way out.
    const auto field = [](const std::string &text) { return plainLine(text, MaxDeviceNameLength); };
    for (const SearchHit &tv : found) {
        lines(ipv4Text(tv.address) + '\t' + std::to_string(port) + '\t' + field(tv.names.name)
            + '\t' + field(tv.names.model));
    }
    return ExitCode::TvFound;
}
