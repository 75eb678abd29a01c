/*
 * Checks the TV key table through its lookups: isTvKeyCode and tvKeyName for single codes,
 * tvKeyCodes and tvKeys for the whole table, and nearestTvKeyCode for the known code nearest a
 * mistyped one. PadKeys ties each pad code to the name it must have. The table test counts the
 * named entries against PadKeys, so a name added to the table without a row here fails. Every code
 * that windowKeyCodes lists must have a name.
 */
#include "key_codes.h"
#include "tv_keys.h"

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

// Pairs a code with the accessible name that tvKeyName must return for it.
struct NamedCode {
    const char *code;
    QString name;
};

// The keys of the remote pad, with the names a person and a screen reader
// know them by.
const NamedCode PadKeys[] = {
    {"KEY_POWEROFF", u"Power off"_s},
    {"KEY_SOURCE", u"Source"_s},
    {"KEY_HDMI", u"HDMI"_s},
    {"KEY_1", u"1"_s},
    {"KEY_2", u"2"_s},
    {"KEY_3", u"3"_s},
    {"KEY_4", u"4"_s},
    {"KEY_5", u"5"_s},
    {"KEY_6", u"6"_s},
    {"KEY_7", u"7"_s},
    {"KEY_8", u"8"_s},
    {"KEY_9", u"9"_s},
    {"KEY_0", u"0"_s},
    {"KEY_PRECH", u"Previous channel"_s},
    {"KEY_CH_LIST", u"Channel list"_s},
    {"KEY_VOLUP", u"Volume up"_s},
    {"KEY_VOLDOWN", u"Volume down"_s},
    {"KEY_MUTE", u"Mute"_s},
    {"KEY_CHUP", u"Channel up"_s},
    {"KEY_CHDOWN", u"Channel down"_s},
    {"KEY_RSS", u"Smart Hub"_s},
    {"KEY_MENU", u"Menu"_s},
    {"KEY_GUIDE", u"Guide"_s},
    {"KEY_TOOLS", u"Tools"_s},
    {"KEY_INFO", u"Info"_s},
    {"KEY_UP", u"Up"_s},
    {"KEY_DOWN", u"Down"_s},
    {"KEY_LEFT", u"Left"_s},
    {"KEY_RIGHT", u"Right"_s},
    {"KEY_ENTER", u"Enter"_s},
    {"KEY_RETURN", u"Return"_s},
    {"KEY_EXIT", u"Exit"_s},
    {"KEY_RED", u"Red"_s},
    {"KEY_GREEN", u"Green"_s},
    {"KEY_YELLOW", u"Yellow"_s},
    {"KEY_CYAN", u"Blue"_s},
    {"KEY_REWIND", u"Rewind"_s},
    {"KEY_PLAY", u"Play"_s},
    {"KEY_PAUSE", u"Pause"_s},
    {"KEY_FF", u"Fast forward"_s},
    {"KEY_STOP", u"Stop"_s},
    {"KEY_REC", u"Record"_s},
    {"KEY_TTX_MIX", u"Teletext"_s},
    {"KEY_SUBTITLE", u"Subtitles"_s},
    {"KEY_PICTURE_SIZE", u"Picture size"_s},
};

TEST(TvKeys, EveryPadKeyIsKnownByItsName)
{
    // Each pad code must be in the table and map to exactly its expected name.
    for (const NamedCode &key : PadKeys) {
        EXPECT_TRUE(isTvKeyCode(key.code)) << key.code;
        EXPECT_EQ(tvKeyName(key.code), key.name) << key.code;
    }
}

// Sources and extras of the remote that no control of the window sends but
// a script may want.
TEST(TvKeys, HoldsTheRemotesOtherKeys)
{
    // These codes are only checked for presence; the name count in the sorted-table test keeps
    // them unnamed.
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
    const QList<QByteArray> codes = tvKeyCodes();
    // tvKeyCodes must list exactly the entries of tvKeys, in the same order.
    ASSERT_EQ(codes.size(), qsizetype(tvKeys().size()));
    std::set<QString> names;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QByteArray &code = codes[i];
        EXPECT_EQ(code, tvKeys()[size_t(i)].code);
        if (i > 0) {
            // Strictly rising neighbours prove both the sort order and that no code is there
            // twice, since an equal pair fails the less-than check.
            EXPECT_LT(codes[i - 1], code) << "out of order or twice: " << code.constData();
        }
        EXPECT_TRUE(code.startsWith("KEY_")) << code.constData();
        // Codes hold only upper-case letters, digits and underscores, so input in lower case or
        // with punctuation never matches one exactly.
        for (const char c : code) {
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
                << code.constData();
        }
        const QString name = tvKeyName(code);
        // An empty name marks an unnamed entry; only non-empty names take part in the check for
        // duplicates.
        if (!name.isEmpty()) {
            EXPECT_TRUE(names.insert(name).second) << "name twice: " << name.toStdString();
        }
    }
    // Every PadKeys name is found in the first test and each name here is counted once, so equal
    // sizes mean no entry outside the pad has a name.
    EXPECT_EQ(names.size(), std::size(PadKeys)); // only the pad's keys are named
}

TEST(TvKeys, EveryCodeTheWindowSendsHasANameInTheTable)
{
    // A code the window sends without a named entry fails here, so a new window key needs a named
    // row in the table.
    for (const QByteArray &code : windowKeyCodes())
        EXPECT_FALSE(tvKeyName(code).isEmpty()) << code.constData();
}

TEST(TvKeys, UnknownCodesAreNotInTheTable)
{
    // Near misses such as a trailing blank, a newline, lower case or the bare prefix must all
    // fail, because lookup matches only whole codes exactly.
    for (const char *code :
        {"", "KEY_", "KEY_FOOBAR", "KEY_VOL+", "key_mute", "MUTE", "KEY_MUTE ", "KEY_MUTE\n"}) {
        EXPECT_FALSE(isTvKeyCode(code)) << code;
        EXPECT_TRUE(tvKeyName(code).isEmpty()) << code;
    }
}

TEST(NearestTvKeyCode, SuggestsTheLikelySlipAndNothingFarOff)
{
    const struct {
        const char *unknown;
        // An empty string here means nearestTvKeyCode must return an empty QByteArray.
        const char *suggestion; // "" for none
    } cases[] = {
        {"KEY_VOL+", "KEY_VOLUP"}, // the remote's own + and -
        {"KEY_VOL-", "KEY_VOLDOWN"}, {"KEY_CH+", "KEY_CHUP"},
        {"KEY_mute", "KEY_MUTE"}, // letter case
        {"KEY_PRE-CH", "KEY_PRECH"}, // as the on-screen key writes it
        {"KEY_CH LIST", "KEY_CH_LIST"}, {"KEY_CHLIST", "KEY_CH_LIST"}, // one letter missing
        {"KEY_PLY", "KEY_PLAY"}, {"KEY_PUASE", "KEY_PAUSE"}, // two letters swapped
        {"KEY_VOLUMEUP", "KEY_VOLUP"},
        {"KEY_HDMI5", "KEY_HDMI"}, // nearest of HDMI, HDMI1...: the first in order
        {"KEY_SUBTITLES", "KEY_SUBTITLE"}, {"KEY_FOOBAR", ""}, {"KEY_X", ""}, {"KEY_", ""},
        {"", ""},
        {"KEY_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
            ""}, // too long to compare
    };
    // The cases with an empty expectation cover input too far from any code and input too long to
    // compare; both must give an empty result, not a poor match.
    for (const auto &c : cases)
        EXPECT_EQ(nearestTvKeyCode(c.unknown), QByteArray(c.suggestion)) << c.unknown;
}

} // namespace
