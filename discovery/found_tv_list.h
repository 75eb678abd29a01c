#pragma once

#include "found_tv.h"

#include <vector>

// TVs as a search reports them at its end: each address once, in the
// order of the addresses' numbers (192.168.1.9 before 192.168.1.10). Of two
// entries for one address the first counts; a name or model it lacks is
// taken from the later one.
std::vector<FoundTv> sortedByAddress(std::vector<FoundTv> tvs);
