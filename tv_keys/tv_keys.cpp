#include "tv_keys.h"

#include <algorithm>
#include <array>
#include <span>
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

// Other words the window, the pad and the remote print on a key, as short
// names besides the names above: the remote's own OK, BACK and HOME, and
// the captions that abbreviate a name.
constexpr TvKey ExtraNames[] = {
    {"KEY_ENTER", "OK"},
    {"KEY_RETURN", "Back"},
    {"KEY_RSS", "Home"}, // Smart Hub is the TV's home screen
    {"KEY_RSS", "SMARTHUP"}, // sic: the on-screen keyboard's caption
    {"KEY_CH_LIST", "CH LIST"},
    {"KEY_PRECH", "PRE-CH"},
    {"KEY_TTX_MIX", "TTX/MIX"},
    {"KEY_SUBTITLE", "SUBT."},
    {"KEY_PICTURE_SIZE", "P.SIZE"},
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

// A name or code as compared: upper case, without the blanks, dashes, dots,
// slashes and underscores between its parts ("Smart Hub" and "smart-hub"
// are SMARTHUB, KEY_CH_LIST's "CH_LIST" is CHLIST). Any other byte stays,
// so that "ok\n" or "oké" is no name.
std::string word(std::string_view text)
{
    constexpr std::string_view Separators = " -._/";
    std::string letters;
    for (const char c : text) {
        if (Separators.find(c) == std::string_view::npos)
            letters += asciiUpper(c);
    }
    return letters;
}

bool hasKeyPrefix(std::string_view code)
{
    std::string prefix(code.substr(0, 4));
    std::ranges::transform(prefix, prefix.begin(), asciiUpper);
    return prefix == "KEY_";
}

// What a person may have meant, as a word: without "KEY_", "+" and "-" at
// the end as the remote's UP and DOWN ("vol+").
std::string normalized(std::string_view code)
{
    if (hasKeyPrefix(code))
        code.remove_prefix(4);
    std::string_view ending;
    if (code.ends_with('+'))
        ending = "UP";
    else if (code.ends_with('-'))
        ending = "DOWN";
    if (!ending.empty())
        code.remove_suffix(1);
    return word(code).append(ending);
}

std::string digitsOf(std::string_view word)
{
    std::string digits;
    for (const char c : word) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

// A suggestion never swaps one number for another: 10 is not KEY_11, nor
// EXT21 KEY_EXT2. A word with letters may drop its number (HDMI5 is near
// HDMI, the key that steps through the inputs).
bool sameNumber(std::string_view wanted, std::string_view known)
{
    const std::string knownDigits = digitsOf(known);
    if (knownDigits.empty())
        return digitsOf(wanted).size() < wanted.size();
    return knownDigits == digitsOf(wanted);
}

// Every short name with its code, sorted by name: the table's names and
// the extra words, each as a word.
struct Named {
    std::string word;
    std::string_view code;
};

const std::vector<Named> &namesByWord()
{
    static const std::vector<Named> names = [] {
        std::vector<Named> all;
        for (const std::span<const TvKey> table :
            {std::span<const TvKey>(Table), std::span<const TvKey>(ExtraNames)}) {
            for (const TvKey &key : table) {
                if (!key.name.empty())
                    all.push_back({word(key.name), key.code});
            }
        }
        std::ranges::sort(all, {}, &Named::word);
        return all;
    }();
    return names;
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

std::string tvKeyCodeForName(std::string_view name)
{
    const std::string wanted = word(name);
    const auto &names = namesByWord();
    const auto at = std::ranges::lower_bound(names, wanted, {}, &Named::word);
    return at != names.end() && at->word == wanted && !wanted.empty() ? std::string(at->code)
                                                                      : std::string();
}

std::string nearestTvKeyCode(std::string_view code)
{
    const std::string wanted = normalized(code);
    if (wanted.empty() || wanted.size() > MaxComparedBytes)
        return {};
    // A slip is one edit in three letters at most ("PUASE", "PLY"): two
    // edits in a short word make another word ("HOME" is not GAME).
    const int nearEnough = std::min(3, int(wanted.size() / 3));
    std::string_view best;
    int bestDistance = nearEnough + 1;
    const auto consider = [&](std::string_view known, std::string_view knownCode) {
        if (!sameNumber(wanted, known))
            return;
        const int distance = editDistance(wanted, known);
        // Replacing every letter of a short word ("X" for 0) is no slip.
        const bool keepsSomething = distance < int(std::min(wanted.size(), known.size()));
        if (distance < bestDistance && keepsSomething) {
            best = knownCode;
            bestDistance = distance;
        }
    };
    // The codes first, sorted: ties go to the first code, then to a code
    // over a name.
    for (const TvKey &key : sortedTable())
        consider(word(key.code.substr(4)), key.code);
    for (const Named &name : namesByWord())
        consider(name.word, name.code);
    return std::string(best);
}
