/*
 * Unit tests for the on-screen keyboard model: its caption tables, the default layout, how place()
 * turns per-state image sizes into key rectangles, and how pointer and PC-key input drive key
 * states, the typed buffer and press events. The KeyboardModelTest fixture installs a press
 * callback before placing keys. That callback records each pressed button, plus the buffer and the
 * button's state at that moment. Keys are placed with fixedSize, so every rectangle can be worked
 * out by hand. Tests drive the model through the pointer calls or pressKey/showPressed and check
 * rectangles, states, active keys, the buffer and the recorded events. Parameterised suites cover
 * press sequences and hit points.
 */
#include "keyboard_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Failures name buttons by their ordinal.
void PrintTo(KeyboardButton button, std::ostream *out)
{
    *out << indexOf(button);
}

namespace {

// Image sizes as a renderer would give them: one-character captions 45 x 45,
// longer ones 10 px per character + 20, all 45 high.
KeySize fixedSize(const KeyboardModel &model, KeyboardButton button)
{
    const auto length = static_cast<std::int32_t>(model.caption(button).size());
    return {length < 2 ? 45 : 10 * length + 20, 45};
}

// Each test gets a placed model and a callback that snapshots what the model looks like while a
// press is being reported. Tests that need other sizes call place again, and tests that need other
// reactions replace the callback.
class KeyboardModelTest : public ::testing::Test {
protected:
    KeyboardModelTest()
    {
        // The callback is set before any input, so every press from the first one on is recorded
        // in order.
        m_model.setOnButtonPressed([this](KeyboardButton button) {
            m_events.push_back(button);
            m_bufferAtEvent = m_model.buffer();
            m_stateAtEvent = stateOf(button);
        });
        // Keys must be placed before pointer input can hit anything; an unplaced model hits
        // nothing, as KeyboardModelUnplaced checks.
        place();
    }

    void place()
    {
        m_model.place(
            [this](KeyboardButton button, KeyState) { return fixedSize(m_model, button); });
    }
    KeyRect rectOf(KeyboardButton button) const { return m_model.rectOf(button); }
    // Integer midpoint of the key's rectangle; for "1", (5+50)/2 gives (27, 27), well inside the
    // key.
    KeyPoint centre(KeyboardButton button) const
    {
        const KeyRect r = rectOf(button);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    KeyState stateOf(KeyboardButton button) const { return m_model.stateOf(button); }
    // A full click at one point: the press itself is reported on pointerDown, and the release
    // leaves the key hovered.
    void click(KeyboardButton button)
    {
        m_model.pointerDown(centre(button));
        m_model.pointerUp(centre(button));
    }
    // Buttons not at rest, in layout order.
    std::vector<KeyboardButton> active() const
    {
        std::vector<KeyboardButton> buttons;
        // forEachPlaced walks keys in layout order, so expected lists must also be in layout
        // order: row by row, left to right.
        m_model.forEachPlaced([&](KeyboardButton button, const KeyCell &cell) {
            if (cell.state != KeyState::Normal)
                buttons.push_back(button);
        });
        return buttons;
    }

    KeyboardModel m_model;
    // Every button reported by the press callback, in order.
    std::vector<KeyboardButton> m_events;
    // Buffer as it stood inside the latest press callback, so after that press had already taken
    // effect.
    std::string m_bufferAtEvent;
    // State of the pressed button inside the latest press callback.
    KeyState m_stateAtEvent = KeyState::Normal;
};

// --- captions and layout ---------------------------------------------------

// Shift changes what the character keys type and nothing else: every named
// key keeps its caption, blanks and all, in both modes.
TEST(KeyboardCaptions, ShiftChangesOnlyTheCharacterKeys)
{
    // Entry 0 is skipped. A one-character caption must change under Shift and stay one character;
    // any longer caption, blanks included, must stay the same.
    for (std::size_t i = 1; i < ButtonCount; ++i) {
        const std::string_view normal = NormalCaptions[i];
        const std::string_view shifted = ShiftedCaptions[i];
        if (normal.size() == 1) {
            EXPECT_EQ(shifted.size(), 1U) << i;
            EXPECT_NE(shifted, normal) << i;
        } else {
            EXPECT_EQ(shifted, normal) << i;
        }
    }
    // Relies on A to Z having consecutive ordinals starting at A.
    for (std::size_t i = 0; i < 26; ++i) {
        const std::size_t button = indexOf(KeyboardButton::A) + i;
        EXPECT_EQ(NormalCaptions[button], std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(ShiftedCaptions[button], std::string(1, static_cast<char>('A' + i)));
    }
}

// A character typed on the PC's keyboard shows on one key only: no
// character is the caption of two keys, in either mode.
TEST(KeyboardCaptions, EveryCharacterHasOneKey)
{
    // Maps each single-character caption to the first key seen with it. Both tables share one map,
    // so a character that is the normal caption of one key and the shifted caption of another
    // fails.
    std::map<std::string_view, std::size_t> owners;
    for (const CaptionTable *captions : {&NormalCaptions, &ShiftedCaptions}) {
        for (std::size_t i = 1; i < ButtonCount; ++i) {
            const std::string_view caption = (*captions)[i];
            if (caption.size() != 1)
                continue;
            // A repeat is allowed only when it comes from the same key.
            const auto [owner, added] = owners.try_emplace(caption, i);
            EXPECT_TRUE(added || owner->second == i)
                << "'" << caption << "' on " << owner->second << " and " << i;
        }
    }
}

// Every letter, digit and TV key is placed once, with Clear, Space, Shift,
// www. and .com: nothing else, and nothing twice.
TEST(KeyboardLayout, PlacesEachKeyThatTypesOrSendsOnce)
{
    // A row ends at its first Reserved entry; nothing after that entry counts as placed.
    const KeyboardLayout layout = defaultLayout();
    std::multiset<KeyboardButton> placed;
    for (const auto &row : layout)
        for (std::size_t column = 0;
             column < ColumnCount && row[column] != KeyboardButton::Reserved; ++column)
            placed.insert(row[column]);
    std::multiset<KeyboardButton> expected {KeyboardButton::Clear, KeyboardButton::Space,
        KeyboardButton::Shift, KeyboardButton::Www, KeyboardButton::DotCom};
    for (std::size_t i = 1; i < ButtonCount; ++i) {
        const auto button = static_cast<KeyboardButton>(i);
        // Cast to unsigned char so std::isalnum gets a valid argument even for bytes above 127.
        const auto first = static_cast<unsigned char>(NormalCaptions[i].front());
        if (isTvKey(button) || (NormalCaptions[i].size() == 1 && std::isalnum(first)))
            expected.insert(button);
    }
    EXPECT_EQ(placed, expected);
    // 18 TV keys + 26 letters + 10 digits + the 5 named keys = 59.
    EXPECT_EQ(placed.size(), 59U);
}

// --- placement -------------------------------------------------------------

TEST_F(KeyboardModelTest, PlacesRowsWithGapsAndCountsTheEmptyRows)
{
    // Margins are 5 px, and the right and bottom edges are exclusive: 5 + 45 = 50.
    EXPECT_EQ(rectOf(KeyboardButton::Digit1), (KeyRect {5, 5, 50, 50}));
    // 50 + 2 px gap = 52, and 52 + 45 = 97.
    EXPECT_EQ(rectOf(KeyboardButton::Digit2), (KeyRect {52, 5, 97, 50}));
    // Rows are 45 high with a 5 px gap between them: 5 + 45 + 5 = 55, then 105, then 155 for row
    // 4.
    EXPECT_EQ(rectOf(KeyboardButton::Digit4).top, 55);
    EXPECT_EQ(rectOf(KeyboardButton::Digit7).top, 105);
    EXPECT_EQ(
        rectOf(KeyboardButton::Www), (KeyRect {5, 155, 65, 200})); // "www." 4 chars -> 60 wide
    // Each button starts 2 px after its left neighbour.
    const KeyboardLayout layout = defaultLayout();
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t col = 1; col < ColumnCount && layout[row][col] != KeyboardButton::Reserved;
             ++col)
            EXPECT_EQ(rectOf(layout[row][col]).left, rectOf(layout[row][col - 1]).right + 2);
    // Widest row is row 4: 5 + sum of (width + 2) over its twelve buttons.
    EXPECT_EQ(m_model.keyboardWidth(), 1034);
    // 5 + 6 x (45 + 5): rows 5 and 6 are empty but still advance.
    EXPECT_EQ(m_model.keyboardHeight(), 305);
}

TEST_F(KeyboardModelTest, PlacementSizesEachButtonByTheImageOfItsState)
{
    m_model.pointerDown(centre(KeyboardButton::Digit1));
    m_model.place([this](KeyboardButton button, KeyState state) {
        KeySize size = fixedSize(m_model, button);
        if (state == KeyState::Down)
            size.width += 7;
        return size;
    });
    // "1" is Down, so its Down image is used: 45 + 7 = 52 wide, right edge 5 + 52 = 57. "2" then
    // starts at 57 + 2 = 59.
    EXPECT_EQ(rectOf(KeyboardButton::Digit1), (KeyRect {5, 5, 57, 50}));
    EXPECT_EQ(rectOf(KeyboardButton::Digit2).left, 59);
}

TEST_F(KeyboardModelTest, PlacementRestartsTheSizeEachTime)
{
    // Every key now measures 10 x 20. If the earlier, larger placement were kept as a minimum, the
    // width would stay at 1034.
    m_model.place([](KeyboardButton, KeyState) { return KeySize {10, 20}; });
    // The widest row has 16 keys, each taking 10 + 2 px after the 5 px margin.
    EXPECT_EQ(m_model.keyboardWidth(), 5 + 16 * 12);
    // Six rows of 20 + 5 px after the top margin: 155.
    EXPECT_EQ(m_model.keyboardHeight(), 5 + 6 * 25);
}

TEST(KeyboardModelUnplaced, NothingIsHitBeforeThePlacement)
{
    KeyboardModel model;
    int events = 0;
    model.setOnButtonPressed([&](KeyboardButton) { ++events; });
    // Before place, every cell holds an empty rectangle.
    model.forEachPlaced(
        [](KeyboardButton, const KeyCell &cell) { EXPECT_EQ(cell.rect, KeyRect {}); });
    // Points that would lie inside keys once placed, such as (27, 27) in "1", must still hit
    // nothing.
    for (KeyPoint p : {KeyPoint {0, 0}, KeyPoint {27, 27}, KeyPoint {300, 100}})
        model.pointerDown(p);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(model.buffer().empty());
    EXPECT_EQ(model.keyboardWidth(), 0);
}

// --- presses and the buffer ------------------------------------------------

struct PressCase {
    const char *name;
    std::vector<KeyboardButton> presses;
    std::string buffer;
    bool shifted;
};

// Fixture plus a PressCase parameter: each case is a click sequence with the buffer and shift
// state expected afterwards.
class KeyboardPresses : public KeyboardModelTest,
                        public ::testing::WithParamInterface<PressCase> { };

TEST_P(KeyboardPresses, TypeIntoTheBufferAndRaiseOneEventEach)
{
    const PressCase &c = GetParam();
    for (KeyboardButton button : c.presses)
        click(button);
    EXPECT_EQ(m_model.buffer(), c.buffer);
    EXPECT_EQ(m_model.isShifted(), c.shifted);
    // Each click raises exactly one event, Shift and TV keys included.
    EXPECT_EQ(m_events, c.presses);
    EXPECT_EQ(m_bufferAtEvent, c.buffer); // the last event already saw its own effect
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyboardPresses,
    ::testing::Values(
        PressCase {"ShiftLatch",
            {KeyboardButton::Q, KeyboardButton::Shift, KeyboardButton::Q, KeyboardButton::Digit1},
            "qQ!", true},
        PressCase {"ShiftAgainReturnsToNormal",
            {KeyboardButton::Shift, KeyboardButton::Q, KeyboardButton::Shift, KeyboardButton::Q,
                KeyboardButton::Digit1},
            "Qq1", false},
        PressCase {"ShiftedDigits",
            {KeyboardButton::Shift, KeyboardButton::Digit0, KeyboardButton::Digit1,
                KeyboardButton::Digit2, KeyboardButton::Digit3, KeyboardButton::Digit4,
                KeyboardButton::Digit5, KeyboardButton::Digit6, KeyboardButton::Digit7,
                KeyboardButton::Digit8, KeyboardButton::Digit9},
            ")!@#$%^&*(", true},
        PressCase {"ShiftedLetter", {KeyboardButton::Shift, KeyboardButton::E}, "E", true},
        PressCase {"ShiftLeavesBuffer", {KeyboardButton::A, KeyboardButton::Shift}, "a", true},
        PressCase {"SpaceAppendsOneBlank",
            {KeyboardButton::A, KeyboardButton::Space, KeyboardButton::B}, "a b", false},
        PressCase {"ClearEmpties", {KeyboardButton::A, KeyboardButton::B, KeyboardButton::Clear},
            "", false},
        PressCase {"TypingAfterClear",
            {KeyboardButton::A, KeyboardButton::Clear, KeyboardButton::C}, "c", false},
        PressCase {"WwwAndCom", {KeyboardButton::Www, KeyboardButton::DotCom}, "www..com", false},
        PressCase {"WwwAndComShifted",
            {KeyboardButton::Shift, KeyboardButton::Www, KeyboardButton::DotCom}, "www..com", true},
        PressCase {"TvKeyBetweenLetters",
            {KeyboardButton::A, KeyboardButton::VolumeUp, KeyboardButton::B}, "ab", false},
        PressCase {"TvKeysAfterShift",
            {KeyboardButton::Shift, KeyboardButton::Tools, KeyboardButton::Enter,
                KeyboardButton::A},
            "A", true}),
    [](const ::testing::TestParamInfo<PressCase> &tested) {
        // The case name becomes the test name, so a failure names its sequence.
        return std::string(tested.param.name);
    });

// The press event already sees the new captions, so the window can redraw
// them before the press goes on.
TEST_F(KeyboardModelTest, ShiftShowsTheOtherCaptionsUntilPressedAgain)
{
    std::string_view captionSeenByEvent;
    // This replaces the fixture's recording callback for this test only.
    m_model.setOnButtonPressed(
        [&](KeyboardButton) { captionSeenByEvent = m_model.caption(KeyboardButton::Q); });
    click(KeyboardButton::Shift);
    EXPECT_EQ(captionSeenByEvent, "Q");
    EXPECT_EQ(m_model.caption(KeyboardButton::Q), "Q");
    EXPECT_EQ(m_model.caption(KeyboardButton::Digit1), "!");
    click(KeyboardButton::Shift);
    EXPECT_EQ(captionSeenByEvent, "q");
    EXPECT_EQ(m_model.caption(KeyboardButton::Q), "q");
    EXPECT_EQ(m_model.caption(KeyboardButton::Digit1), "1");
}

TEST_F(KeyboardModelTest, EventSeesTheButtonPressed)
{
    click(KeyboardButton::T);
    EXPECT_EQ(m_stateAtEvent, KeyState::Down);
    EXPECT_EQ(m_bufferAtEvent, "t");
}

// Each of the eighteen TV keys, pressed between two letters: one event each,
// and the typed text keeps only the letters.
TEST_F(KeyboardModelTest, TvKeysRaiseTheirEventAndTypeNothing)
{
    // Collected through forEachPlaced, so only placed TV keys take part, in layout order.
    std::vector<KeyboardButton> tvKeys;
    m_model.forEachPlaced([&](KeyboardButton button, const KeyCell &) {
        if (isTvKey(button))
            tvKeys.push_back(button);
    });
    // ASSERT stops the test here, so a wrong count does not run the loop over a partial list.
    ASSERT_EQ(tvKeys.size(), 18U);
    for (KeyboardButton tvKey : tvKeys) {
        // Each key starts from the same buffer and an empty event list, so one key's result cannot
        // leak into the next.
        m_model.setBuffer("x");
        m_events.clear();
        click(tvKey);
        click(KeyboardButton::Y);
        EXPECT_EQ(m_model.buffer(), "xy") << indexOf(tvKey);
        EXPECT_EQ(m_events, (std::vector<KeyboardButton> {tvKey, KeyboardButton::Y}));
    }
}

// Keys of the PC's keyboard: the TV key acts as a click and stays drawn
// pressed until released; typed text shows on its key without the key acting.
TEST_F(KeyboardModelTest, KeyPressesActAndShowPressedUntilReleased)
{
    m_model.setBuffer("ab");
    // pressKey behaves like a click: one event, the key Down while it is reported, and the buffer
    // untouched for a TV key.
    m_model.pressKey(KeyboardButton::Up);
    EXPECT_EQ(m_events, std::vector<KeyboardButton> {KeyboardButton::Up});
    EXPECT_EQ(m_stateAtEvent, KeyState::Down);
    EXPECT_EQ(m_model.buffer(), "ab");
    EXPECT_EQ(active(), std::vector<KeyboardButton> {KeyboardButton::Up});
    // Puts the key back to rest; nothing stays active.
    m_model.showReleased(KeyboardButton::Up);
    EXPECT_TRUE(active().empty());

    // appendText only adds text. It raises no event and does not change Shift, even though the
    // text holds capitals and symbols.
    m_model.appendText("Q!");
    // showPressed only changes how "1" is drawn.
    m_model.showPressed(KeyboardButton::Digit1);
    EXPECT_EQ(m_model.buffer(), "abQ!");
    EXPECT_EQ(m_events.size(), 1U); // typing raises no press
    EXPECT_FALSE(m_model.isShifted());
    EXPECT_EQ(active(), std::vector<KeyboardButton> {KeyboardButton::Digit1});

    // A hovered key is not put to rest by a release it was not pressed for.
    m_model.pointerMove(centre(KeyboardButton::S));
    m_model.showReleased(KeyboardButton::S);
    EXPECT_EQ(stateOf(KeyboardButton::S), KeyState::Hover);
    // Unplaced buttons have nothing to show, and showing them changes no other key.
    m_model.showPressed(KeyboardButton::Dash);
    m_model.showReleased(KeyboardButton::Dash);
    // "1" comes before "s" because active() lists keys in layout order.
    EXPECT_EQ(active(), (std::vector<KeyboardButton> {KeyboardButton::Digit1, KeyboardButton::S}));
}

TEST(KeyboardModelBuffer, DeletingRemovesOneWholeCharacter)
{
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        // clang-format off
        {"abc", "ab"},
        {"", ""},
        {"a", ""},
        {"a\xC4\x9F", "a"}, // two-byte letter (g with breve)
        {"x\xE2\x82\xAC", "x"}, // three-byte euro sign
        {"\xF0\x9F\x93\xBA", ""}, // four-byte television
        {"\x80\x80", ""}, // stray continuation bytes only
        // clang-format on
    };
    // A fresh model for each case, so no earlier buffer is carried over.
    for (const auto &c : cases) {
        KeyboardModel model;
        model.setBuffer(c.before);
        // An empty buffer stays empty. When only stray continuation bytes are left, they are all
        // removed together.
        model.deleteLastCharacter();
        EXPECT_EQ(model.buffer(), c.after) << c.before;
    }
}

TEST_F(KeyboardModelTest, WrittenBufferIsAppendedTo)
{
    m_model.setBuffer("abc");
    EXPECT_EQ(m_model.buffer(), "abc");
    // setBuffer raises no press event.
    EXPECT_TRUE(m_events.empty());
    click(KeyboardButton::X);
    EXPECT_EQ(m_model.buffer(), "abcx");
}

// --- hit testing -----------------------------------------------------------

struct HitCase {
    const char *name;
    KeyPoint point;
    KeyboardButton hit; // Reserved: no button
};

class KeyboardHits : public KeyboardModelTest, public ::testing::WithParamInterface<HitCase> { };

// Beforehand "w" is pressed and "e" hovered, so a miss must set both to rest.
TEST_P(KeyboardHits, PressHitsAtMostOneButton)
{
    const HitCase &c = GetParam();
    // The click types "w" and leaves it hovered; the move then hovers "e" instead, giving a known
    // non-Normal state before the probe.
    m_model.pointerDown(centre(KeyboardButton::W));
    m_model.pointerUp(centre(KeyboardButton::W));
    m_model.pointerMove(centre(KeyboardButton::E));
    m_events.clear();
    m_model.pointerDown(c.point);
    // Reserved stands for a miss: no event, every key at rest, and the buffer still just "w".
    if (c.hit == KeyboardButton::Reserved) {
        EXPECT_TRUE(m_events.empty());
        EXPECT_TRUE(active().empty());
        EXPECT_EQ(m_model.buffer(), "w");
    } else {
        EXPECT_EQ(m_events, std::vector<KeyboardButton> {c.hit});
        EXPECT_EQ(active(), std::vector<KeyboardButton> {c.hit});
        EXPECT_EQ(stateOf(c.hit), KeyState::Down);
    }
}

// "1" is (5,5)-(50,50), "2" starts at x 52, "4" at y 55; row 4 ends at x 1032.
INSTANTIATE_TEST_SUITE_P(Points, KeyboardHits,
    ::testing::Values(HitCase {"TopLeftCorner", {5, 5}, KeyboardButton::Digit1},
        HitCase {"LastPixelInside", {49, 49}, KeyboardButton::Digit1},
        HitCase {"RightEdge", {50, 20}, KeyboardButton::Reserved},
        HitCase {"GapBetweenButtons", {51, 20}, KeyboardButton::Reserved},
        HitCase {"NeighbourLeftEdge", {52, 20}, KeyboardButton::Digit2},
        HitCase {"BottomEdge", {20, 50}, KeyboardButton::Reserved},
        HitCase {"GapBetweenRows", {20, 54}, KeyboardButton::Reserved},
        HitCase {"NextRowTopEdge", {20, 55}, KeyboardButton::Digit4},
        HitCase {"LeftMargin", {4, 20}, KeyboardButton::Reserved},
        HitCase {"TopMargin", {20, 4}, KeyboardButton::Reserved},
        HitCase {"Origin", {0, 0}, KeyboardButton::Reserved},
        HitCase {"Negative", {-1, -1}, KeyboardButton::Reserved},
        HitCase {"LastButtonOfRowFour", {1031, 160}, KeyboardButton::Exit},
        HitCase {"PastRowFour", {1032, 160}, KeyboardButton::Reserved},
        HitCase {"EmptyRowFive", {20, 210}, KeyboardButton::Reserved}),
    [](const ::testing::TestParamInfo<HitCase> &tested) { return std::string(tested.param.name); });

// --- pointer state machine -------------------------------------------------

TEST_F(KeyboardModelTest, ReleaseOverThePressedButtonHovers)
{
    // The press is reported on pointerDown, and the key shows Down while the pointer is held.
    m_model.pointerDown(centre(KeyboardButton::A));
    EXPECT_EQ(stateOf(KeyboardButton::A), KeyState::Down);
    // Releasing over the same key leaves it hovered, not at rest.
    m_model.pointerUp(centre(KeyboardButton::A));
    EXPECT_EQ(stateOf(KeyboardButton::A), KeyState::Hover);
}

TEST_F(KeyboardModelTest, DragToAnotherButtonTypesOnceAndLeavesBothAtRest)
{
    // Typing happens on the press, not on the release.
    m_model.pointerDown(centre(KeyboardButton::A));
    EXPECT_EQ(m_model.buffer(), "a");
    // Moves while the button is held are not forwarded to the model.
    m_model.pointerUp(centre(KeyboardButton::S));
    EXPECT_EQ(m_model.buffer(), "a");
    EXPECT_EQ(m_events, std::vector<KeyboardButton> {KeyboardButton::A});
    EXPECT_TRUE(active().empty());
    // Only the next move brings the hover to "s".
    m_model.pointerMove({centre(KeyboardButton::S).x + 1, centre(KeyboardButton::S).y});
    EXPECT_EQ(active(), std::vector<KeyboardButton> {KeyboardButton::S});
    EXPECT_EQ(stateOf(KeyboardButton::S), KeyState::Hover);
}

TEST_F(KeyboardModelTest, ReleaseAwayKeepsThePress)
{
    m_model.pointerDown(centre(KeyboardButton::A));
    m_model.pointerUp({2, 2});
    EXPECT_EQ(m_model.buffer(), "a");
    EXPECT_TRUE(active().empty());
}

TEST_F(KeyboardModelTest, SecondPressWithoutReleaseTogglesToHover)
{
    // A second pointerDown with no release in between types again and turns the Down key to Hover.
    m_model.pointerDown(centre(KeyboardButton::A));
    m_model.pointerDown(centre(KeyboardButton::A));
    EXPECT_EQ(stateOf(KeyboardButton::A), KeyState::Hover);
    EXPECT_EQ(m_model.buffer(), "aa");
}

TEST_F(KeyboardModelTest, HoverFollowsThePointer)
{
    // Hover follows the pointer: at most one hovered key, and it moves with each pointerMove.
    m_model.pointerMove(centre(KeyboardButton::A));
    EXPECT_EQ(active(), std::vector<KeyboardButton> {KeyboardButton::A});
    m_model.pointerMove(
        {centre(KeyboardButton::A).x + 3, centre(KeyboardButton::A).y}); // still on "a"
    EXPECT_EQ(active(), std::vector<KeyboardButton> {KeyboardButton::A});
    m_model.pointerMove(centre(KeyboardButton::S));
    EXPECT_EQ(active(), std::vector<KeyboardButton> {KeyboardButton::S});
    // (2, 2) lies in the margin, so no key is hovered.
    m_model.pointerMove({2, 2});
    EXPECT_TRUE(active().empty());
}

TEST_F(KeyboardModelTest, HoverLeftByAClickClearsOnTheNextMove)
{
    // A hover made by a release is cleared by a later move, just like one made by a move.
    click(KeyboardButton::A); // "a" hovered by the release, not by a move
    m_model.pointerMove(centre(KeyboardButton::S));
    EXPECT_EQ(active(), std::vector<KeyboardButton> {KeyboardButton::S});
}

// However the hover came (a move, a release, a release away from the press),
// the pointer leaving clears it; a key drawn pressed stays pressed.
TEST_F(KeyboardModelTest, LeavingClearsEveryHoverButNoPress)
{
    // Each case sets up a hover or a press by a different path and lists which keys must still be
    // drawn pressed after pointerLeave.
    const struct {
        const char *what;
        std::function<void()> before;
        std::vector<KeyboardButton> left; // still drawn pressed after leaving
    } cases[] = {
        {"moved onto a key", [this] { m_model.pointerMove(centre(KeyboardButton::A)); }, {}},
        {"clicked", [this] { click(KeyboardButton::A); }, {}},
        {"pressed and released away",
            [this] {
                m_model.pointerDown(centre(KeyboardButton::A));
                m_model.pointerUp(centre(KeyboardButton::S));
                m_model.pointerMove(centre(KeyboardButton::S));
            },
            {}},
        {"held down", [this] { m_model.pointerDown(centre(KeyboardButton::A)); },
            {KeyboardButton::A}},
        {"a PC key shown pressed",
            [this] {
                m_model.showPressed(KeyboardButton::Digit1);
                m_model.pointerMove(centre(KeyboardButton::S));
            },
            {KeyboardButton::Digit1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new, freshly placed model, so one case's states cannot carry
        // into the next.
        m_model = KeyboardModel();
        place();
        c.before();
        // Guards that the setup actually left something active; otherwise the leave check would
        // prove nothing.
        EXPECT_FALSE(active().empty());
        // The leave clears hovers only; a key held down or shown pressed keeps its state.
        m_model.pointerLeave();
        EXPECT_EQ(active(), c.left);
        // Back over a key, the hover shows there alone.
        m_model.pointerMove(centre(KeyboardButton::Z));
        std::vector<KeyboardButton> expected = c.left;
        expected.push_back(KeyboardButton::Z);
        EXPECT_EQ(active(), expected);
    }
}

TEST_F(KeyboardModelTest, MoveDoesNotLiftAPressedButton)
{
    // A move while the pointer is held hovers the key under the pointer but leaves the held key
    // Down.
    m_model.pointerDown(centre(KeyboardButton::A));
    m_model.pointerMove(centre(KeyboardButton::S));
    EXPECT_EQ(stateOf(KeyboardButton::A), KeyState::Down);
    EXPECT_EQ(stateOf(KeyboardButton::S), KeyState::Hover);
}

} // namespace
