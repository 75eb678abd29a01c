#pragma once

#include "send_arguments.h"

#include <QString>

#include <functional>

class TvSearch;

namespace ExitCode {
inline constexpr int TvFound = 0;
inline constexpr int NoTvFound = 1;
} // namespace ExitCode

// telequill-send --discover: searches for TVs answering on --port (else the
// settings' RemotePort, 55000 by default), for at most --timeout
// milliseconds when given, and hands each TV found to `lines` as
// "ADDRESS<TAB>PORT<TAB>NAME<TAB>MODEL", sorted by address. Needs a
// QCoreApplication. Errors go to `errors` as one line each (also "No TV
// found on this network"). Returns the exit code.
int runDiscoverCommand(const SendOptions &options, TvSearch &search,
    const std::function<void(const QString &line)> &lines,
    const std::function<void(const QString &line)> &errors);
