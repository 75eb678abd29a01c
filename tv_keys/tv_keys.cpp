#include "tv_keys.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The names are those the remote pad shows and a screen reader reads; a
// code whose key has no place on the pad or the window goes without one.
constexpr TvKey Table[] = {
    // Power and sources.
    {"KEY_POWEROFF", "Power off"},
    {"KEY_POWERON", ""},
    {"KEY_POWER", ""},
    {"KEY_SOURCE", "Source"},
    {"KEY_TV", ""},
    {"KEY_DTV", ""},
    {"KEY_ANTENA", ""},
    {"KEY_HDMI", "HDMI"},
    {"KEY_HDMI1", ""},
    {"KEY_HDMI2", ""},
    {"KEY_HDMI3", ""},
    {"KEY_HDMI4", ""},
    {"KEY_AV1", ""},
    {"KEY_AV2", ""},
    {"KEY_AV3", ""},
    {"KEY_COMPONENT1", ""},
    {"KEY_COMPONENT2", ""},
    {"KEY_SVIDEO1", ""},
    {"KEY_SVIDEO2", ""},
    {"KEY_SVIDEO3", ""},
    {"KEY_DVI", ""},
    {"KEY_PCMODE", ""},
    // The digit block.
    {"KEY_1", "1"},
    {"KEY_2", "2"},
    {"KEY_3", "3"},
    {"KEY_4", "4"},
    {"KEY_5", "5"},
    {"KEY_6", "6"},
    {"KEY_7", "7"},
    {"KEY_8", "8"},
    {"KEY_9", "9"},
    {"KEY_0", "0"},
    {"KEY_11", ""},
    {"KEY_12", ""},
    {"KEY_PLUS100", ""},
    {"KEY_PRECH", "Previous channel"},
    {"KEY_FAVCH", ""},
    {"KEY_CH_LIST", "Channel list"},
    // Volume and channel.
    {"KEY_VOLUP", "Volume up"},
    {"KEY_VOLDOWN", "Volume down"},
    {"KEY_MUTE", "Mute"},
    {"KEY_CHUP", "Channel up"},
    {"KEY_CHDOWN", "Channel down"},
    // Menus.
    {"KEY_RSS", "Smart Hub"},
    {"KEY_MENU", "Menu"},
    {"KEY_TOPMENU", ""},
    {"KEY_GUIDE", "Guide"},
    {"KEY_TOOLS", "Tools"},
    {"KEY_INFO", "Info"},
    {"KEY_CONTENTS", ""},
    {"KEY_W_LINK", ""},
    {"KEY_HELP", ""},
    // The arrow ring.
    {"KEY_UP", "Up"},
    {"KEY_DOWN", "Down"},
    {"KEY_LEFT", "Left"},
    {"KEY_RIGHT", "Right"},
    {"KEY_ENTER", "Enter"},
    {"KEY_RETURN", "Return"},
    {"KEY_EXIT", "Exit"},
    // The colour row; the TV calls its blue key cyan.
    {"KEY_RED", "Red"},
    {"KEY_GREEN", "Green"},
    {"KEY_YELLOW", "Yellow"},
    {"KEY_CYAN", "Blue"},
    // Playback.
    {"KEY_REWIND", "Rewind"},
    {"KEY_PLAY", "Play"},
    {"KEY_PAUSE", "Pause"},
    {"KEY_FF", "Fast forward"},
    {"KEY_STOP", "Stop"},
    {"KEY_REC", "Record"},
    // Picture, sound and the rest of the remote.
    {"KEY_TTX_MIX", "Teletext"},
    {"KEY_SUBTITLE", "Subtitles"},
    {"KEY_PICTURE_SIZE", "Picture size"},
    {"KEY_ASPECT", ""},
    {"KEY_ZOOM1", ""},
    {"KEY_ZOOM2", ""},
    {"KEY_PMODE", ""},
    {"KEY_ESAVING", ""},
    {"KEY_AD", ""},
    {"KEY_3D", ""},
    {"KEY_SLEEP", ""},
    {"KEY_CLOCK_DISPLAY", ""},
    {"KEY_CAPTION", ""},
    {"KEY_MTS", ""},
    {"KEY_SRS", ""},
    {"KEY_GAME", ""},
    {"KEY_PIP_ONOFF", ""},
    {"KEY_PIP_SWAP", ""},
    {"KEY_PIP_CHUP", ""},
    {"KEY_PIP_CHDOWN", ""},
    // The keys on the TV's own panel.
    {"KEY_PANNEL_POWER", ""},
    {"KEY_PANNEL_SOURCE", ""},
    {"KEY_PANNEL_MENU", ""},
    {"KEY_PANNEL_ENTER", ""},
    {"KEY_PANNEL_CHUP", ""},
    {"KEY_PANNEL_CHDOWN", ""},
    {"KEY_PANNEL_VOLUP", ""},
    {"KEY_PANNEL_VOLDOW", ""}, // sic: the TV's own spelling
    // Service codes of the external connectors.
    {"KEY_EXT1", ""},
    {"KEY_EXT2", ""},
    {"KEY_EXT3", ""},
    {"KEY_EXT4", ""},
    {"KEY_EXT5", ""},
    {"KEY_EXT6", ""},
    {"KEY_EXT7", ""},
    {"KEY_EXT8", ""},
    {"KEY_EXT9", ""},
    {"KEY_EXT10", ""},
    {"KEY_EXT11", ""},
    {"KEY_EXT12", ""},
    {"KEY_EXT13", ""},
    {"KEY_EXT14", ""},
    {"KEY_EXT15", ""},
    {"KEY_EXT16", ""},
    {"KEY_EXT17", ""},
    {"KEY_EXT18", ""},
    {"KEY_EXT19", ""},
    {"KEY_EXT20", ""},
};

const std::vector<TvKey> &sortedTable()
{
    static const std::vector<TvKey> sorted = [] {
        std::vector<TvKey> keys(std::begin(Table), std::end(Table));
        std::ranges::sort(keys, {}, &TvKey::code);
        return keys;
    }();
    return sorted;
}

const TvKey *find(std::string_view code)
{
    const auto &keys = sortedTable();
    const auto at = std::ranges::lower_bound(keys, code, {}, &TvKey::code);
    return at != keys.end() && at->code == code ? &*at : nullptr;
}

// ASCII only, whatever the locale: codes are ASCII, and a byte of another
// script must stay as it is, never become a letter of the table.
char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// What a person may have meant, in the table's spelling: without "KEY_",
// upper case, "+" and "-" at the end as the remote's UP and DOWN ("vol+"),
// other dashes and blanks as the table writes them ("PRE-CH", "CH LIST").
std::string normalized(std::string_view code)
{
    std::string upper(code);
    std::ranges::transform(upper, upper.begin(), asciiUpper);
    std::string_view rest = upper;
    if (rest.starts_with("KEY_"))
        rest.remove_prefix(4);
    std::string_view ending;
    if (rest.ends_with('+'))
        ending = "UP";
    else if (rest.ends_with('-'))
        ending = "DOWN";
    if (!ending.empty())
        rest.remove_suffix(1);
    std::string text;
    for (const char c : rest) {
        if (c != '-')
            text += c == ' ' ? '_' : c;
    }
    return text.append(ending);
}

// Edits (insert, delete, replace, swap two neighbours) from a to b.
int editDistance(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (std::size_t j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[i - 2][j - 2] + 1);
            d[i][j] = best;
        }
    }
    return d[n][m];
}

// Arguments longer than any code are not worth comparing (and would only
// cost time): nothing is near them.
constexpr std::size_t MaxComparedBytes = 40;

} // namespace

std::span<const TvKey> tvKeys()
{
    return sortedTable();
}

std::vector<std::string> tvKeyCodes()
{
    std::vector<std::string> codes;
    codes.reserve(sortedTable().size());
    for (const TvKey &key : sortedTable())
        codes.emplace_back(key.code);
    return codes;
}

bool isTvKeyCode(std::string_view code)
{
    return find(code) != nullptr;
}

std::string tvKeyName(std::string_view code)
{
    const TvKey *key = find(code);
    return key ? std::string(key->name) : std::string();
}

std::string nearestTvKeyCode(std::string_view code)
{
    const std::string wanted = normalized(code);
    if (wanted.empty() || wanted.size() > MaxComparedBytes)
        return {};
    // A slip is an edit or two, three for a long word ("VOLUMEUP" for
    // VOLUP), never half the word ("RAW" is not REC).
    const int nearEnough = std::min(3, int(wanted.size() / 2));
    const TvKey *best = nullptr;
    int bestDistance = nearEnough + 1;
    for (const TvKey &key : sortedTable()) { // sorted: ties go to the first code
        const std::string_view known = key.code.substr(4);
        const int distance = editDistance(wanted, known);
        // Replacing every letter of a short word ("X" for 0) is no slip.
        const bool keepsSomething = distance < int(std::min(wanted.size(), known.size()));
        if (distance < bestDistance && keepsSomething) {
            best = &key;
            bestDistance = distance;
        }
    }
    return best ? std::string(best->code) : std::string();
}
