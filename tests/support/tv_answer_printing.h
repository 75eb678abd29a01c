#pragma once

// How a test failure shows the TV's answers: by name, not by number.

#include "tv_answer.h"

#include <ostream>

inline void PrintTo(TvAnswer answer, std::ostream *out)
{
    constexpr const char *names[] = {"Allowed", "Refused", "Asking"};
    *out << names[static_cast<int>(answer)];
}
