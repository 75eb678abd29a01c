/*
 * Checks how a PC key event, given as Qt key, modifiers and the text Qt reports, becomes a
 * PhysicalKeyAction, and which on-screen key a character lands on. A table of named cases runs as
 * one parameterised suite through physicalKeyAction. A sweep over Qt's special keys checks that
 * every press it yields names a TV key that has a code. A last test walks letters, digits and
 * shifted digit signs through onScreenKeyFor, and PrintTo gives gtest readable actions in failure
 * messages.
 */
#include "key_codes.h"
#include "physical_keys.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

// gtest finds this through argument-dependent lookup, so a failing comparison of actions shows the
// kind as a number, the button by index and the text instead of raw bytes.
void PrintTo(const PhysicalKeyAction &action, std::ostream *out)
{
    *out << "kind " << static_cast<int>(action.kind) << ", button " << indexOf(action.button)
         << ", text \"" << action.text.toStdString() << '"';
}

namespace {

using Kind = PhysicalKeyAction::Kind;
using enum KeyboardButton;

// One row of the table; name becomes the suffix of the generated test's name, so it must be unique
// and made only of letters, digits and underscores.
struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // The expected result; rows written as {} expect a default-built action, used for keys the
    // mapping leaves alone.
    PhysicalKeyAction action;
};

// Modifiers count only where they change meaning: KeypadModifier or a stray Meta still presses,
// Shift still types, and Control or Alt turn the key away. Where the text decides, the key code
// does not: AltGr's '@' comes with Key_unknown yet lands on Digit2, whose shifted sign it is, and
// '(' lands on Digit9.
const KeyCase Cases[] = {
    // Remote keys: each acts as an on-screen TV key.
    {"Up", Qt::Key_Up, Qt::KeypadModifier, {}, {Kind::PressKey, Up, {}}},
    {"Down", Qt::Key_Down, Qt::NoModifier, {}, {Kind::PressKey, Down, {}}},
    {"Left", Qt::Key_Left, Qt::NoModifier, {}, {Kind::PressKey, Left, {}}},
    {"Right", Qt::Key_Right, Qt::NoModifier, {}, {Kind::PressKey, Right, {}}},
    {"Return", Qt::Key_Return, Qt::NoModifier, u"\r"_s, {Kind::PressKey, Enter, {}}},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s, {Kind::PressKey, Enter, {}}},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, {}, {Kind::PressKey, ChannelUp, {}}},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, {}, {Kind::PressKey, ChannelDown, {}}},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s, {Kind::PressKey, Return, {}}},
    {"VolumeUp", Qt::Key_VolumeUp, Qt::NoModifier, {}, {Kind::PressKey, VolumeUp, {}}},
    {"VolumeDown", Qt::Key_VolumeDown, Qt::NoModifier, {}, {Kind::PressKey, VolumeDown, {}}},
    {"Mute", Qt::Key_VolumeMute, Qt::NoModifier, {}, {Kind::PressKey, Mute, {}}},
    {"MuteWithAStrayModifier", Qt::Key_VolumeMute, Qt::MetaModifier, {},
        {Kind::PressKey, Mute, {}}},
    // Text, shown on the key that carries it in either shift mode.
    {"Letter", Qt::Key_Q, Qt::NoModifier, u"q"_s, {Kind::Type, Q, u"q"_s}},
    {"CapitalLetter", Qt::Key_Q, Qt::ShiftModifier, u"Q"_s, {Kind::Type, Q, u"Q"_s}},
    {"Digit", Qt::Key_0, Qt::NoModifier, u"0"_s, {Kind::Type, Digit0, u"0"_s}},
    {"KeypadDigit", Qt::Key_7, Qt::KeypadModifier, u"7"_s, {Kind::Type, Digit7, u"7"_s}},
    {"ShiftedDigit", Qt::Key_ParenLeft, Qt::ShiftModifier, u"("_s, {Kind::Type, Digit9, u"("_s}},
    {"Space", Qt::Key_Space, Qt::NoModifier, u" "_s, {Kind::Type, Space, u" "_s}},
    {"PunctuationWithoutAKey", Qt::Key_Period, Qt::NoModifier, u"."_s,
        {Kind::Type, Reserved, u"."_s}},
    {"LetterWithoutAKey", Qt::Key_unknown, Qt::NoModifier, u"\u00e9"_s,
        {Kind::Type, Reserved, u"\u00e9"_s}},
    {"AltGrCharacter", Qt::Key_unknown, Qt::GroupSwitchModifier, u"@"_s,
        {Kind::Type, Digit2, u"@"_s}},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, u"\b"_s, {Kind::DeleteLast, Reserved, {}}},
    // Not ours: focus moves, shortcuts, commands, keys without text.
    {"Tab", Qt::Key_Tab, Qt::NoModifier, u"\t"_s, {}},
    {"ControlLetter", Qt::Key_A, Qt::ControlModifier, u"\x01"_s, {}},
    {"ControlReturn", Qt::Key_Return, Qt::ControlModifier, u"\r"_s, {}},
    {"AltLetter", Qt::Key_F, Qt::AltModifier, u"f"_s, {}},
    {"ControlComma", Qt::Key_Comma, Qt::ControlModifier, u","_s, {}},
    {"FunctionKey", Qt::Key_F5, Qt::NoModifier, {}, {}},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, u"\x7f"_s, {}},
    {"ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, {}, {}},
};

class PhysicalKeys : public ::testing::TestWithParam<KeyCase> { };

TEST_P(PhysicalKeys, MapToTheirAction)
{
    const KeyCase &c = GetParam();
    EXPECT_EQ(physicalKeyAction(c.key, c.modifiers, c.text), c.action);
}

// The lambda names each instance after its row, for example
// Keys/PhysicalKeys.MapToTheirAction/Escape.
INSTANTIATE_TEST_SUITE_P(Keys, PhysicalKeys, ::testing::ValuesIn(Cases),
    [](const ::testing::TestParamInfo<KeyCase> &tested) { return std::string(tested.param.name); });

// Whatever key of the PC's keyboard acts as an on-screen key, that key is a
// TV key, so it sends a code: every special key Qt knows, with or without
// the keypad's modifier.
TEST(PhysicalKeys, KeysThatPressPressTvKeys)
{
    const Qt::KeyboardModifiers modifierSets[] = {Qt::NoModifier, Qt::KeypadModifier};
    int pressing = 0;
    // The text is empty, so only keys that type nothing are probed, and every integer in the range
    // is tried, including values Qt assigns to no key.
    for (int key = Qt::Key_Escape; key <= Qt::Key_Camera; ++key) {
        for (const Qt::KeyboardModifiers modifiers : modifierSets) {
            const PhysicalKeyAction action = physicalKeyAction(key, modifiers, {});
            if (action.kind != Kind::PressKey)
                continue;
            ++pressing;
            // Printed in hex to match how Qt's key values are written.
            EXPECT_TRUE(isTvKey(action.button)) << std::hex << key;
            EXPECT_TRUE(tvKeyCode(action.button).has_value()) << std::hex << key;
        }
    }
    // Keeps the test from passing when no key in the range presses anything.
    EXPECT_GT(pressing, 0);
}

TEST(OnScreenKeyFor, FindsEveryLetterDigitAndShiftedSign)
{
    const QString normal = u"abcdefghijklmnopqrstuvwxyz"_s;
    for (qsizetype i = 0; i < normal.size(); ++i) {
        // The index arithmetic relies on the letters being consecutive in KeyboardButton from A;
        // lower and upper case must land on the same key.
        const auto letter = static_cast<KeyboardButton>(indexOf(A) + static_cast<std::size_t>(i));
        EXPECT_EQ(onScreenKeyFor(normal[i]), letter);
        EXPECT_EQ(onScreenKeyFor(normal[i].toUpper()), letter);
    }
    // Indexed by digit: position 0 holds ')', the shifted sign of 0, and position 2 holds '@',
    // matching the AltGrCharacter row.
    const QString shiftedDigits = u")!@#$%^&*("_s;
    for (qsizetype d = 0; d < 10; ++d) {
        const auto digit
            = static_cast<KeyboardButton>(indexOf(Digit0) + static_cast<std::size_t>(d));
        EXPECT_EQ(onScreenKeyFor(QChar(static_cast<char16_t>(u'0' + d))), digit);
        EXPECT_EQ(onScreenKeyFor(shiftedDigits[d]), digit);
    }
    // The unplaced punctuation keys show nothing.
    for (QChar c : {u'-', u'=', u'/', u'\\', u'~'})
        EXPECT_EQ(onScreenKeyFor(c), Reserved) << c.toLatin1();
}

} // namespace
