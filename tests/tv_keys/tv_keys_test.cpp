#include "key_codes.h"
#include "tv_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

struct NamedCode {
    const char *code;
    std::string name;
};

// The keys of the remote pad, with the names a person and a screen reader
// know them by.
const NamedCode PadKeys[] = {
    {"KEY_POWEROFF", "Power off"},
    {"KEY_SOURCE", "Source"},
    {"KEY_HDMI", "HDMI"},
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
    {"KEY_PRECH", "Previous channel"},
    {"KEY_CH_LIST", "Channel list"},
    {"KEY_VOLUP", "Volume up"},
    {"KEY_VOLDOWN", "Volume down"},
    {"KEY_MUTE", "Mute"},
    {"KEY_CHUP", "Channel up"},
    {"KEY_CHDOWN", "Channel down"},
    {"KEY_RSS", "Smart Hub"},
    {"KEY_MENU", "Menu"},
    {"KEY_GUIDE", "Guide"},
    {"KEY_TOOLS", "Tools"},
    {"KEY_INFO", "Info"},
    {"KEY_UP", "Up"},
    {"KEY_DOWN", "Down"},
    {"KEY_LEFT", "Left"},
    {"KEY_RIGHT", "Right"},
    {"KEY_ENTER", "Enter"},
    {"KEY_RETURN", "Return"},
    {"KEY_EXIT", "Exit"},
    {"KEY_RED", "Red"},
    {"KEY_GREEN", "Green"},
    {"KEY_YELLOW", "Yellow"},
    {"KEY_CYAN", "Blue"},
    {"KEY_REWIND", "Rewind"},
    {"KEY_PLAY", "Play"},
    {"KEY_PAUSE", "Pause"},
    {"KEY_FF", "Fast forward"},
    {"KEY_STOP", "Stop"},
    {"KEY_REC", "Record"},
    {"KEY_TTX_MIX", "Teletext"},
    {"KEY_SUBTITLE", "Subtitles"},
    {"KEY_PICTURE_SIZE", "Picture size"},
};

TEST(TvKeys, EveryPadKeyIsKnownByItsName)
{
    for (const NamedCode &key : PadKeys) {
        EXPECT_TRUE(isTvKeyCode(key.code)) << key.code;
        EXPECT_EQ(tvKeyName(key.code), key.name) << key.code;
    }
}

// Sources and extras of the remote that no control of the window sends but
// a script may want.
TEST(TvKeys, HoldsTheRemotesOtherKeys)
{
    for (const char *code : {"KEY_TV", "KEY_HDMI1", "KEY_HDMI2", "KEY_HDMI3", "KEY_HDMI4",
             "KEY_AV1", "KEY_AV2", "KEY_AV3", "KEY_COMPONENT1", "KEY_COMPONENT2", "KEY_SLEEP",
             "KEY_AD", "KEY_ASPECT", "KEY_PMODE", "KEY_W_LINK", "KEY_CONTENTS", "KEY_11", "KEY_12",
             "KEY_PLUS100", "KEY_PANNEL_POWER", "KEY_ZOOM1", "KEY_DTV", "KEY_ANTENA", "KEY_FAVCH",
             "KEY_3D", "KEY_EXT1"}) {
        EXPECT_TRUE(isTvKeyCode(code)) << code;
    }
}

TEST(TvKeys, TableIsSortedWithEachCodeOnceAndNamesUnique)
{
    const std::vector<std::string> codes = tvKeyCodes();
    ASSERT_EQ(codes.size(), tvKeys().size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string &code = codes[i];
        EXPECT_EQ(code, tvKeys()[i].code);
        if (i > 0) {
            EXPECT_LT(codes[i - 1], code) << "out of order or twice: " << code;
        }
        EXPECT_TRUE(code.starts_with("KEY_")) << code;
        for (const char c : code) {
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << code;
        }
        const std::string name = tvKeyName(code);
        if (!name.empty()) {
            EXPECT_TRUE(names.insert(name).second) << "name twice: " << name;
        }
    }
    EXPECT_EQ(names.size(), std::size(PadKeys)); // only the pad's keys are named
}

TEST(TvKeys, EveryCodeTheWindowSendsHasANameInTheTable)
{
    for (const std::string &code : windowKeyCodes())
        EXPECT_FALSE(tvKeyName(code).empty()) << code;
}

TEST(TvKeys, UnknownCodesAreNotInTheTable)
{
    // A zero byte counts: the code is its bytes, not a C string.
    for (const std::string_view code : {""sv, "KEY_"sv, "KEY_FOOBAR"sv, "KEY_VOL+"sv, "key_mute"sv,
             "MUTE"sv, "KEY_MUTE "sv, "KEY_MUTE\n"sv, "KEY_MUTE\0"sv, "KEY_\0MUTE"sv}) {
        EXPECT_FALSE(isTvKeyCode(code)) << code;
        EXPECT_TRUE(tvKeyName(code).empty()) << code;
    }
}

TEST(NearestTvKeyCode, SuggestsTheLikelySlipAndNothingFarOff)
{
    const struct {
        const char *unknown;
        const char *suggestion; // "" for none
    } cases[] = {
        {"KEY_VOL+", "KEY_VOLUP"}, // the remote's own + and -
        {"KEY_VOL-", "KEY_VOLDOWN"}, {"KEY_CH+", "KEY_CHUP"},
        {"KEY_mute", "KEY_MUTE"}, // letter case
        {"KEY_PRE-CH", "KEY_PRECH"}, // as the on-screen key writes it
        {"KEY_CH LIST", "KEY_CH_LIST"}, {"KEY_CHLIST", "KEY_CH_LIST"}, // one letter missing
        {"KEY_PLY", "KEY_PLAY"}, {"KEY_PUASE", "KEY_PAUSE"}, // two letters swapped
        {"KEY_VOLUMEUP", "KEY_VOLUP"},
        {"KEY_HDMI5", "KEY_HDMI"}, // HDMI1...HDMI4 are other inputs: the key that steps
        {"KEY_SUBTITLES", "KEY_SUBTITLE"}, {"KEY_FOOBAR", ""}, {"KEY_X", ""}, {"KEY_", ""},
        {"", ""},
        // By the names the window and the pad give the keys, too.
        {"KEY_BLUE", "KEY_CYAN"}, {"KEY_BLU", "KEY_CYAN"}, {"key_smarthub", "KEY_RSS"},
        {"KEY_HOME", "KEY_RSS"}, {"KEY_OK", "KEY_ENTER"}, {"KEY_BAKC", "KEY_RETURN"},
        {"KEY_VOLUME_DOWN", "KEY_VOLDOWN"}, {"KEY_GAMES", "KEY_GAME"},
        // Never another number for a number.
        {"KEY_10", ""}, {"KEY_13", ""}, {"KEY_00", ""}, {"KEY_EXT21", ""},
        {"KEY_HDMI7", "KEY_HDMI"}, {"KEY_PLUS10", ""}, {"KEY_AV", ""}, {"10", ""},
        // Two edits in a short word make another word, not a slip.
        {"KEY_GONE", ""}, {"KEY_HOMR", "KEY_RSS"}, {"KEY_BACKS", "KEY_RETURN"}, {"KEY_RAW", ""},
        {"KEY_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
            ""}, // too long to compare
    };
    for (const auto &c : cases)
        EXPECT_EQ(nearestTvKeyCode(c.unknown), std::string(c.suggestion)) << c.unknown;
}

// A script may name a key as a person reads it in the window or on the pad.
TEST(TvKeyCodeForName, ReadsTheNamesTheWindowAndThePadShow)
{
    const struct {
        const char *name;
        const char *code; // "" for none
    } cases[] = {
        {"blue", "KEY_CYAN"},
        {"Blue", "KEY_CYAN"},
        {"BLUE", "KEY_CYAN"},
        {"red", "KEY_RED"},
        {"ok", "KEY_ENTER"},
        {"back", "KEY_RETURN"},
        {"home", "KEY_RSS"},
        {"smarthub", "KEY_RSS"},
        {"Smart Hub", "KEY_RSS"},
        {"smart-hub", "KEY_RSS"},
        {"smarthup", "KEY_RSS"}, // the on-screen key's caption
        {"volume up", "KEY_VOLUP"},
        {"volumedown", "KEY_VOLDOWN"},
        {"channel_up", "KEY_CHUP"},
        {"previous channel", "KEY_PRECH"},
        {"ch list", "KEY_CH_LIST"},
        {"chlist", "KEY_CH_LIST"},
        {"fast forward", "KEY_FF"},
        {"record", "KEY_REC"},
        {"teletext", "KEY_TTX_MIX"},
        {"p.size", "KEY_PICTURE_SIZE"},
        {"picture size", "KEY_PICTURE_SIZE"},
        {"subt.", "KEY_SUBTITLE"},
        {"power off", "KEY_POWEROFF"},
        {"7", "KEY_7"},
        // Not names: codes, near misses and nothing.
        {"cyan", ""},
        {"KEY_CYAN", ""},
        {"blu", ""},
        {"hom", ""},
        {"10", ""},
        {"", ""},
        {"-", ""},
        {"b lue\n", ""},
        {"ok\xC3\xA9", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tvKeyCodeForName(c.name), std::string(c.code)) << c.name;
}

// Each name stands for one key: no two keys share a name, and a name that
// spells a code is that code's.
TEST(TvKeyCodeForName, EveryNamedKeyAnswersToItsOwnName)
{
    for (const NamedCode &key : PadKeys)
        EXPECT_EQ(tvKeyCodeForName(key.name), key.code) << key.name;
    for (const TvKey &key : tvKeys()) {
        const std::string bare(key.code.substr(4));
        const std::string named = tvKeyCodeForName(bare);
        EXPECT_TRUE(named.empty() || named == key.code) << bare << " names " << named;
    }
}

} // namespace
