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
        std::ranges::sort(
            keys, [](const TvKey &a, const TvKey &b) { return QByteArrayView(a.code) < b.code; });
        return keys;
    }();
    return sorted;
}

const TvKey *find(QByteArrayView code)
{
    const auto &keys = sortedTable();
    const auto at = std::ranges::lower_bound(
        keys, code, std::less<>(), [](const TvKey &key) { return QByteArrayView(key.code); });
    return at != keys.end() && QByteArrayView(at->code) == code ? &*at : nullptr;
}

// What a person may have meant, in the table's spelling: without "KEY_",
// upper case, "+" and "-" at the end as the remote's UP and DOWN ("vol+"),
// other dashes and blanks as the table writes them ("PRE-CH", "CH LIST").
QByteArray normalized(QByteArrayView code)
{
    QByteArray text = code.toByteArray().toUpper();
    if (text.startsWith("KEY_"))
        text.remove(0, 4);
    if (text.endsWith('+'))
        text.replace(text.size() - 1, 1, "UP");
    else if (text.endsWith('-'))
        text.replace(text.size() - 1, 1, "DOWN");
    text.replace('-', "");
    text.replace(' ', '_');
    return text;
}

// Edits (insert, delete, replace, swap two neighbours) from a to b.
int editDistance(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                d[size_t(i - 1)][size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return d[size_t(n)][size_t(m)];
}

// Arguments longer than any code are not worth comparing (and would only
// cost time): nothing is near them.
constexpr qsizetype MaxComparedBytes = 40;

} // namespace

std::span<const TvKey> tvKeys()
{
    return sortedTable();
}

QList<QByteArray> tvKeyCodes()
{
    QList<QByteArray> codes;
    for (const TvKey &key : sortedTable())
        codes.append(QByteArray(key.code));
    return codes;
}

bool isTvKeyCode(QByteArrayView code)
{
    return find(code) != nullptr;
}

QString tvKeyName(QByteArrayView code)
{
    const TvKey *key = find(code);
    return key ? QString::fromLatin1(key->name) : QString();
}

QByteArray nearestTvKeyCode(QByteArrayView code)
{
    const QByteArray wanted = normalized(code);
    if (wanted.isEmpty() || wanted.size() > MaxComparedBytes)
        return {};
    // A slip is an edit or two, three for a long word ("VOLUMEUP" for
    // VOLUP), never half the word ("RAW" is not REC).
    const int nearEnough = std::min<int>(3, int(wanted.size() / 2));
    const TvKey *best = nullptr;
    int bestDistance = nearEnough + 1;
    for (const TvKey &key : sortedTable()) { // sorted: ties go to the first code
        const QByteArrayView known = QByteArrayView(key.code).sliced(4);
        const int distance = editDistance(wanted, known);
        // Replacing every letter of a short word ("X" for 0) is no slip.
        const bool keepsSomething = distance < std::min(wanted.size(), known.size());
        if (distance < bestDistance && keepsSomething) {
            best = &key;
            bestDistance = distance;
        }
    }
    return best ? QByteArray(best->code) : QByteArray();
}
