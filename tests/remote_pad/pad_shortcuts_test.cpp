/*
 * Tests padKeyFor, which maps a Qt key and its modifiers to the pad key it presses. It returns
 * nothing when the key is left to the window or to the focused button. The third argument says
 * whether playback is thought to be running, and together with playingAfter it lets one play/pause
 * key alternate. Other tests check the window's table of TV key shortcuts against the pad: each
 * must map to the pad key with the same code and tooltip text. Every reachable key must also have
 * tooltip text.
 */
#include "key_codes.h"
#include "pad_shortcuts.h"
#include "tv_key_shortcuts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // nullopt means padKeyFor must leave the key alone.
    std::optional<PadKey> expected;
};

TEST(PadShortcuts, KeysOfThePcPressPadKeys)
{
    using enum PadKey;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The Keypad modifier is ignored for digits and Enter, and the volume keys also match with
    // Shift or Control. Digits, arrows and Return with Control or Alt go to the window instead.
    // The function-key and letter shortcuts match only with exactly their modifiers, so
    // Control+F1, plain M or Control+P give nothing.
    const std::vector<KeyCase> cases {
        {Qt::Key_0, none, Digit0},
        {Qt::Key_1, none, Digit1},
        {Qt::Key_5, none, Digit5},
        {Qt::Key_9, none, Digit9},
        {Qt::Key_7, Qt::KeypadModifier, Digit7},
        {Qt::Key_Up, none, Up},
        {Qt::Key_Down, none, Down},
        {Qt::Key_Left, none, Left},
        {Qt::Key_Right, none, Right},
        {Qt::Key_Return, none, Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, Enter},
        {Qt::Key_Escape, none, Return},
        {Qt::Key_PageUp, none, ChannelUp},
        {Qt::Key_PageDown, none, ChannelDown},
        {Qt::Key_VolumeUp, none, VolumeUp},
        {Qt::Key_VolumeDown, Qt::ShiftModifier, VolumeDown},
        {Qt::Key_VolumeMute, Qt::ControlModifier, Mute},
        {Qt::Key_MediaPause, none, Pause},
        {Qt::Key_MediaStop, none, Stop},
        {Qt::Key_MediaPrevious, none, Rewind},
        {Qt::Key_AudioRewind, none, Rewind},
        {Qt::Key_MediaNext, none, FastForward},
        {Qt::Key_AudioForward, none, FastForward},
        {Qt::Key_MediaRecord, none, Record},
        // The window's shortcuts, with exactly their modifiers.
        {Qt::Key_F5, none, Red},
        {Qt::Key_F6, none, Green},
        {Qt::Key_F7, none, Yellow},
        {Qt::Key_F8, none, Blue},
        {Qt::Key_F9, none, Hdmi},
        {Qt::Key_F10, none, Source},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, PowerOff},
        {Qt::Key_F1, none, SmartHub},
        {Qt::Key_F2, none, Tools},
        {Qt::Key_F3, none, Info},
        {Qt::Key_F4, none, Exit},
        {Qt::Key_F11, none, ChannelList},
        {Qt::Key_F12, none, PreviousChannel},
        {Qt::Key_M, Qt::ControlModifier, Menu},
        {Qt::Key_M, none, std::nullopt},
        {Qt::Key_F1, Qt::ControlModifier, std::nullopt},
        {Qt::Key_P, Qt::ControlModifier, std::nullopt},
        {Qt::Key_P, none, std::nullopt},
        {Qt::Key_F9, Qt::ShiftModifier, std::nullopt},
        // Other commands stay the window's; Tab and Space are the focused key's.
        {Qt::Key_5, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Up, Qt::AltModifier, std::nullopt},
        {Qt::Key_Return, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Tab, none, std::nullopt},
        {Qt::Key_Backtab, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Space, none, std::nullopt},
        {Qt::Key_A, none, std::nullopt},
        {Qt::Key_F13, none, std::nullopt},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(padKeyFor(c.qtKey, c.modifiers, false), c.expected) << std::hex << c.qtKey;
}

// X11 names the usual play/pause key media play; both names alternate.
TEST(PadShortcuts, PlayPauseSendsTheOtherOfPlayAndPause)
{
    // Both toggle keys press Play when playback is stopped and Pause when it runs; Shift does not
    // change this.
    for (const int qtKey : {Qt::Key_MediaTogglePlayPause, Qt::Key_MediaPlay}) {
        EXPECT_EQ(padKeyFor(qtKey, Qt::NoModifier, false), PadKey::Play) << std::hex << qtKey;
        EXPECT_EQ(padKeyFor(qtKey, Qt::ShiftModifier, true), PadKey::Pause) << std::hex << qtKey;
    }
    EXPECT_EQ(padKeyFor(Qt::Key_MediaPause, Qt::NoModifier, false), PadKey::Pause);

    // playingAfter tracks the state these keys imply: Play, FastForward and Rewind start playback,
    // Pause and Stop end it, and any other key leaves it as it was.
    struct Step {
        PadKey sent;
        bool playingBefore;
        bool playingAfter;
    };
    using enum PadKey;
    // For example, Digit5 leaves true as true, and VolumeUp leaves false as false.
    for (const Step &s : std::vector<Step> {{Play, false, true}, {Pause, true, false},
             {Stop, true, false}, {FastForward, false, true}, {Rewind, false, true},
             {Digit5, true, true}, {VolumeUp, false, false}, {Exit, true, true}}) {
        EXPECT_EQ(playingAfter(s.sent, s.playingBefore), s.playingAfter) << padKeyInfo(s.sent).name;
    }
}

// Whatever the window's table of shortcuts holds also presses the pad's key
// of the same code, and the pad's tooltip names it.
TEST(PadShortcuts, TheWindowsTvKeyShortcutsPressThePadsKeys)
{
    // Without this check an empty table would let the loop below pass without testing anything.
    ASSERT_FALSE(tvKeyShortcuts().empty());
    for (const TvKeyShortcut &shortcut : tvKeyShortcuts()) {
        const std::optional<PadKey> key
            = padKeyFor(shortcut.keys.key(), shortcut.keys.keyboardModifiers(), false);
        ASSERT_TRUE(key) << shortcut.text;
        // padKeyInfo gives the code as a view, so it is turned into a std::string to compare with
        // tvKeyCode.
        EXPECT_EQ(std::string(padKeyInfo(*key).code), tvKeyCode(shortcut.button));
        EXPECT_EQ(padShortcutText(*key), shortcut.text);
    }
}

// Every key the PC's keyboard reaches says so in its tooltip.
TEST(PadShortcuts, EveryMappedKeyHasShortcutText)
{
    // A sample of digits, arrows, Return, Escape, channel, mute, media and function keys, all
    // pressed without modifiers.
    for (const int qtKey : {Qt::Key_0, Qt::Key_9, Qt::Key_Up, Qt::Key_Return, Qt::Key_Escape,
             Qt::Key_PageDown, Qt::Key_VolumeMute, Qt::Key_MediaPlay, Qt::Key_MediaPause,
             Qt::Key_MediaStop, Qt::Key_MediaPrevious, Qt::Key_MediaNext, Qt::Key_MediaRecord,
             Qt::Key_F5, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10}) {
        const std::optional<PadKey> key = padKeyFor(qtKey, Qt::NoModifier, false);
        ASSERT_TRUE(key) << qtKey;
        // A mapped key with empty shortcut text would leave its tooltip silent about the PC key
        // that presses it.
        EXPECT_FALSE(padShortcutText(*key).empty()) << padKeyInfo(*key).name;
    }
}

} // namespace
