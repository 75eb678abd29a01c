/*
 * Checks the pad's key table from padKeys(). Each remote key must appear once, with its own name
 * and code, and every code and name must agree with the shared TV key table. indexOf must find
 * each key's row, and only the volume, channel and arrow keys may repeat while held. The layout
 * tests read each entry's row, column and span. They check that keys tile a grid of GridColumns
 * columns without overlap, in reading order, and that the groups run down the grid in the remote's
 * order.
 */
#include "held_keys.h"
#include "pad_keys.h"
#include "tv_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

// The keys of the TV's remote as the pad must name them, and what each sends.
const std::map<std::string, std::string> &expectedKeys()
{
    // Keyed by name, so comparing it with the collected table ignores the table's order; a
    // missing, extra or renamed key shows up as a map difference.
    static const std::map<std::string, std::string> keys {
        {"Power off", "KEY_POWEROFF"},
        {"Source", "KEY_SOURCE"},
        {"HDMI", "KEY_HDMI"},
        {"1", "KEY_1"},
        {"2", "KEY_2"},
        {"3", "KEY_3"},
        {"4", "KEY_4"},
        {"5", "KEY_5"},
        {"6", "KEY_6"},
        {"7", "KEY_7"},
        {"8", "KEY_8"},
        {"9", "KEY_9"},
        {"0", "KEY_0"},
        {"Previous channel", "KEY_PRECH"},
        {"Channel list", "KEY_CH_LIST"},
        {"Volume up", "KEY_VOLUP"},
        {"Volume down", "KEY_VOLDOWN"},
        {"Mute", "KEY_MUTE"},
        {"Channel up", "KEY_CHUP"},
        {"Channel down", "KEY_CHDOWN"},
        {"Smart Hub", "KEY_RSS"},
        {"Menu", "KEY_MENU"},
        {"Guide", "KEY_GUIDE"},
        {"Tools", "KEY_TOOLS"},
        {"Info", "KEY_INFO"},
        {"Up", "KEY_UP"},
        {"Down", "KEY_DOWN"},
        {"Left", "KEY_LEFT"},
        {"Right", "KEY_RIGHT"},
        {"Enter", "KEY_ENTER"},
        {"Return", "KEY_RETURN"},
        {"Exit", "KEY_EXIT"},
        {"Red", "KEY_RED"},
        {"Green", "KEY_GREEN"},
        {"Yellow", "KEY_YELLOW"},
        {"Blue", "KEY_CYAN"},
        {"Rewind", "KEY_REWIND"},
        {"Play", "KEY_PLAY"},
        {"Pause", "KEY_PAUSE"},
        {"Fast forward", "KEY_FF"},
        {"Stop", "KEY_STOP"},
        {"Record", "KEY_REC"},
        {"Teletext", "KEY_TTX_MIX"},
        {"Subtitles", "KEY_SUBTITLE"},
        {"Picture size", "KEY_PICTURE_SIZE"},
    };
    return keys;
}

TEST(PadKeyTable, EveryKeyOfTheRemoteOnceWithItsCode)
{
    std::map<std::string, std::string> actual;
    std::set<std::string_view> codes;
    for (const PadKeyInfo &info : padKeys()) {
        // emplace and insert return false for a key already present, which catches a duplicate
        // name or code that the map comparison below would hide.
        EXPECT_TRUE(actual.emplace(std::string(info.name), std::string(info.code)).second)
            << "named twice: " << info.name;
        EXPECT_TRUE(codes.insert(info.code).second) << "sent twice: " << info.code;
    }
    EXPECT_EQ(actual, expectedKeys());
}

// The pad sends only codes the TV family knows, under the names the rest of
// the program (telequill-send, the on-screen keyboard) gives them.
TEST(PadKeyTable, EveryCodeIsInTheSharedTableUnderTheSameName)
{
    for (const PadKeyInfo &info : padKeys()) {
        // A code must be known to the shared table, and the name that table gives it must match
        // the pad's own name exactly.
        EXPECT_TRUE(isTvKeyCode(info.code)) << info.code;
        EXPECT_EQ(tvKeyName(info.code), info.name) << info.code;
    }
}

TEST(PadKeyTable, EachKeyFindsItsOwnRow)
{
    // For every enum value, the row padKeyInfo returns must carry that same key, so indexOf maps
    // it back to the index it came from.
    for (std::size_t i = 0; i < PadKeyCount; ++i)
        EXPECT_EQ(indexOf(padKeyInfo(static_cast<PadKey>(i)).key), i);
}

TEST(PadKeyTable, OnlyVolumeChannelAndArrowsRepeat)
{
    const std::set<std::string_view> expected {
        "Volume up", "Volume down", "Channel up", "Channel down", "Up", "Down", "Left", "Right"};
    std::set<std::string_view> repeating;
    for (const PadKeyInfo &info : padKeys()) {
        // repeatsWhileHeld is asked by code, not by name, so this also checks the codes chosen for
        // the repeating keys.
        if (repeatsWhileHeld(info.code))
            repeating.insert(info.name);
    }
    EXPECT_EQ(repeating, expected);
}

// Keys fill the grid without overlapping, inside its columns, and the table
// runs row by row, left to right, which is the order Tab walks them.
TEST(PadKeyLayout, KeysTileTheGridInReadingOrder)
{
    // Holds every (row, column) a key covers; a second insert of the same cell means two keys
    // overlap.
    std::set<std::pair<int, int>> cells;
    std::pair<int, int> previous {-1, -1};
    for (const PadKeyInfo &info : padKeys()) {
        EXPECT_GE(info.column, 0) << info.name;
        EXPECT_GT(info.columnSpan, 0) << info.name;
        EXPECT_LE(info.column + info.columnSpan, GridColumns) << info.name;
        for (int column = info.column; column < info.column + info.columnSpan; ++column)
            EXPECT_TRUE(cells.insert({info.row, column}).second) << "overlap at " << info.name;
        const std::pair<int, int> place {info.row, info.column};
        // Pairs compare row first, then column, so each key must start strictly after the previous
        // one; the start value {-1, -1} lies before any cell.
        EXPECT_LT(previous, place) << info.name;
        previous = place;
    }
}

// Returns -1 for an unknown name, which then fails the row comparisons below instead of crashing.
int rowOf(std::string_view name)
{
    const auto keys = padKeys();
    const auto it = std::find_if(
        keys.begin(), keys.end(), [name](const PadKeyInfo &info) { return info.name == name; });
    return it == keys.end() ? -1 : it->row;
}

// Top to bottom as on the TV's remote: power and source, the digits, the
// rockers, the menu keys, the arrow ring, the colours, playback.
TEST(PadKeyLayout, GroupsFollowTheRemotesOrder)
{
    EXPECT_EQ(rowOf("Power off"), 0);
    EXPECT_EQ(rowOf("Source"), 0);
    const std::vector<std::string_view> topDown {"Source", "1", "7", "0", "Volume up",
        "Volume down", "Menu", "Up", "Enter", "Down", "Red", "Play", "Teletext"};
    // Each neighbouring pair must have a strictly larger row; for example, "1" must sit below
    // "Source" in row 0.
    for (std::size_t i = 1; i < topDown.size(); ++i)
        EXPECT_LT(rowOf(topDown[i - 1]), rowOf(topDown[i])) << topDown[i];
    for (const std::string_view sameRow : {"Green", "Yellow", "Blue"})
        EXPECT_EQ(rowOf(sameRow), rowOf("Red"));
    for (const std::string_view sameRow : {"Rewind", "Pause", "Fast forward", "Stop", "Record"})
        EXPECT_EQ(rowOf(sameRow), rowOf("Play"));
    // Left and Right share Enter's row, with Up above it and Down below, which forms the arrow
    // ring.
    EXPECT_EQ(rowOf("Left"), rowOf("Enter"));
    EXPECT_EQ(rowOf("Right"), rowOf("Enter"));
}

} // namespace
