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

// The code of a key by one of its short names: the name the window and the
// pad give it, or a word printed on it, in any case, with or without
// blanks and dashes ("blue" and "Smart Hub" give KEY_CYAN and KEY_RSS, "ok"
// KEY_ENTER, "back" KEY_RETURN, "home" KEY_RSS); empty for any other word.
std::string tvKeyCodeForName(std::string_view name);

// The known code nearest to an unknown one, by its code or short names, for
// "did you mean"; empty when none is near enough to be a likely slip of
// the same key ("KEY_VOL+" gives KEY_VOLUP, "KEY_BLU" KEY_CYAN, "KEY_10"
// nothing: another number is another key).
std::string nearestTvKeyCode(std::string_view code);
