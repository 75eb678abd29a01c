#pragma once

#include "tv_search.h"

#include <QList>

// TVs as a search reports them at its end: each address once, in the
// order of the addresses' numbers (192.168.1.9 before 192.168.1.10). Of two
// entries for one address the first counts; a name or model it lacks is
// taken from the later one.
QList<FoundTv> sortedByAddress(QList<FoundTv> tvs);
