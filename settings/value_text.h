#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A stored value as the programs show and send it: UTF-8, each byte that
// starts no valid UTF-8 sequence replaced by U+FFFD (a hand-edited file may
// be in Latin-1), and cut after maxUnits UTF-16 code units (the width the
// value's limit was always counted in) without splitting a character.
std::string valueText(std::string_view bytes, std::size_t maxUnits);
