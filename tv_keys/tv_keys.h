#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The key codes this TV family's remote sends, in one table that the window,
// the remote pad and telequill-send share. Standard C++ only.

struct TvKey {
    std::string_view code; // as sent: "KEY_VOLUP"
    std::string_view name; // what a person calls the key ("Volume up"); empty when it has none
};

// Every known code, sorted by code, each once.
std::span<const TvKey> tvKeys();

// The codes of tvKeys(), in the same order.
std::vector<std::string> tvKeyCodes();

bool isTvKeyCode(std::string_view code);

// "Volume up" for KEY_VOLUP; empty for a code without a name or one not in
// the table.
std::string tvKeyName(std::string_view code);

// The known code nearest to an unknown one, for "did you mean"; empty when
// none is near enough to be a likely slip ("KEY_VOL+" gives KEY_VOLUP).
std::string nearestTvKeyCode(std::string_view code);
