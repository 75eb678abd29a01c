#pragma once

#include "search_machine.h"
#include "send_arguments.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ExitCode {
inline constexpr int TvFound = 0;
inline constexpr int NoTvFound = 1;
} // namespace ExitCode

// One search run to its end: the TVs answering on port, sorted by address.
// limit bounds the whole search; zero leaves it to the search.
using TvSearchRun
    = std::function<std::vector<SearchHit>(std::uint16_t port, std::chrono::milliseconds limit)>;

// telequill-send --discover: searches for TVs answering on --port (else the
// settings' RemotePort, 55000 by default), for at most --timeout
// milliseconds when given, and hands each TV found to `lines` as
// "ADDRESS<TAB>PORT<TAB>NAME<TAB>MODEL", sorted by address. Errors go to
// `errors` as one line each (also "No TV found on this network"). Returns
// the exit code.
int runDiscoverCommand(const SendOptions &options, const TvSearchRun &search,
    const std::function<void(const std::string &line)> &lines,
    const std::function<void(const std::string &line)> &errors);
