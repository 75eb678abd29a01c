#pragma once

#include "probe_addresses.h"
#include "search_machine.h"

#include <chrono>
#include <cstdint>
#include <vector>

// One search for TVs on `interfaces`, run to its end in a poll() loop on
// the calling thread: the TVs that answer on `port`, sorted by address.
// limit bounds the whole search (zero: the search's own).
std::vector<SearchHit> runPollSearch(std::uint16_t port, std::chrono::milliseconds limit,
    const std::vector<InterfaceAddress> &interfaces, SearchTimes times = {});
