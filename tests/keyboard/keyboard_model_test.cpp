/*
 * Exercises TVKModel without drawing: captions, the fixed layout, placement geometry, hit testing,
 * the buffer and the pointer state machine. The fixture places every button once with FixedSize.
 * It also registers an OnButtonDown handler that records each button, together with the buffer and
 * that button's state at the moment the event fires. Click is PointerDown then PointerUp at a
 * button's centre. Active lists the buttons not at rest, so tests can check which keys are down or
 * hovered after each pointer step.
 */
#include "keyboard_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The caption tables are indexed by button value, and the loops below rely on letters following
// vkbA and digits following vkb0 as contiguous values.
static_assert(sizeof(TVKButton) == 1 && sizeof(TVKKeyState) == 1);
static_assert(vkb0 == 1 && vkbA == 11 && vkbDash == 37 && vkbClear == 47);
static_assert(vkbSmartHub == 55 && vkbchlist == 72);

// Image sizes as a renderer would give them: one-character captions 45 x 45,
// longer ones 10 px per character + 20, all 45 high.
TVKSize FixedSize(const TVKModel &Model, TVKButton Button)
{
    const auto length = static_cast<std::int32_t>(Model.GetCaption(Button).size());
    return {length < 2 ? 45 : 10 * length + 20, 45};
}

class KeyboardModel : public ::testing::Test {
protected:
    KeyboardModel()
    {
        // Set before the first Place so that every later press is recorded. Reading Buffer and the
        // state inside the callback shows what the model had already done when the event fired.
        Model.SetOnButtonDown([this](TVKButton Button) {
            Events.push_back(Button);
            BufferAtEvent = Model.Buffer();
            StateAtEvent = StateOf(Button);
        });
        Place();
    }

    void Place()
    {
        // The size callback ignores the state, so all three states get the same width; tests that
        // need state-dependent sizes call Place again themselves.
        Model.Place([this](TVKButton Button, TVKKeyState) { return FixedSize(Model, Button); });
    }
    TVKRect RectOf(TVKButton Button) const { return Model.KeyOf(Button)->Rect; }
    TVKPoint Centre(TVKButton Button) const
    {
        const TVKRect r = RectOf(Button);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    TVKKeyState StateOf(TVKButton Button) const { return Model.KeyOf(Button)->State; }
    void Click(TVKButton Button)
    {
        Model.PointerDown(Centre(Button));
        Model.PointerUp(Centre(Button));
    }
    // Buttons not at rest, in layout order.
    std::vector<TVKButton> Active() const
    {
        std::vector<TVKButton> active;
        Model.ForEachPlaced([&](TVKButton Button, const TVKKey &Key) {
            if (Key.State != ksNormal)
                active.push_back(Button);
        });
        return active;
    }

    TVKModel Model;
    std::vector<TVKButton> Events;
    std::string BufferAtEvent;
    TVKKeyState StateAtEvent = ksNormal;
};

// --- captions and layout ---------------------------------------------------

TEST(KeyboardCaptions, LettersAndDigitsFollowTheShiftMode)
{
    // Letter i is 'a' + i unshifted and 'A' + i shifted. Shifted digit d takes character d of
    // ")!@#$%^&*(", so 0 gives ')' and 1 gives '!'.
    for (int i = 0; i < 26; ++i) {
        const auto button = static_cast<TVKButton>(vkbA + i);
        EXPECT_EQ(NormalCaptions[button], std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(ShiftedCaptions[button], std::string(1, static_cast<char>('A' + i)));
    }
    const std::string shiftedDigits = ")!@#$%^&*(";
    for (std::size_t d = 0; d < 10; ++d) {
        const auto button = static_cast<TVKButton>(vkb0 + d);
        EXPECT_EQ(NormalCaptions[button], std::string(1, static_cast<char>('0' + d)));
        EXPECT_EQ(ShiftedCaptions[button], shiftedDigits.substr(d, 1));
    }
}

TEST(KeyboardCaptions, NamedKeysKeepTheirBlanksInBothModes)
{
    const std::vector<std::pair<TVKButton, std::string>> named = {
        {vkbReserved, " "},
        {vkbClear, "Clear "},
        {vkbSpace, "   Space   "},
        {vkbShift, "    Shift    "},
        {vkbwww, "www."},
        {vkbCom, ".com"},
        {vkbSmartHub, "SMARTHUP"},
        {vkbprech, "PRE-CH"},
        {vkbEnter, "    ENTER    "},
        {vkbTools, "  TOOLS  "},
        {vkbup, " UP "},
        {vkbInfo, "    INFO    "},
        {vkbreturn, " RETURN "},
        {vkbexit, "  EXIT  "},
        {vkbMute, "  Mute  "},
        {vkbchlist, "  Ch List   "},
        {vkbClose, "Close "},
    };
    for (const auto &[button, caption] : named) {
        EXPECT_EQ(NormalCaptions[button], caption) << int {button};
        EXPECT_EQ(ShiftedCaptions[button], caption) << int {button};
    }
    // Every button from vkbDash through vkbBackSlash has a one-character caption in both tables.
    for (std::size_t b = vkbDash; b <= vkbBackSlash; ++b) {
        EXPECT_EQ(NormalCaptions[b].size(), 1U);
        EXPECT_EQ(ShiftedCaptions[b].size(), 1U);
    }
}

TEST(KeyboardLayout, FourRowsOfFiftyNineDistinctButtons)
{
    const TVKLayout layout = InitLayout();
    // A row ends at its first vkbReserved or after kVKColumns entries: 16 + 16 + 15 + 12 = 59, and
    // rows 5 and 6 are empty.
    const std::size_t expectedCounts[kVKRows] = {16, 16, 15, 12, 0, 0};
    std::set<TVKButton> placed;
    for (std::size_t row = 0; row < kVKRows; ++row) {
        std::size_t count = 0;
        while (count < kVKColumns && layout[row][count] != vkbReserved)
            placed.insert(layout[row][count++]);
        EXPECT_EQ(count, expectedCounts[row]) << "row " << row + 1;
    }
    // The set drops repeats, so a size of 59 also shows that no button is placed twice.
    EXPECT_EQ(placed.size(), 59U);
    EXPECT_EQ(layout[0][0], vkb1);
    EXPECT_EQ(layout[0][15], vkbprech);
    EXPECT_EQ(layout[2][14], vkbright);
    EXPECT_EQ(layout[3][0], vkbwww);
    EXPECT_EQ(layout[3][1], vkb0);
    EXPECT_EQ(layout[3][11], vkbexit);
    // These buttons are absent from the layout, so no pointer can reach them; UnplacedButtonsAct
    // reaches them through ApplyButton.
    for (TVKButton unplaced : {vkbBackSpace, vkbAbout, vkbClose, vkbDash, vkbBackSlash})
        EXPECT_EQ(placed.count(unplaced), 0U) << int {unplaced};
}

// --- placement -------------------------------------------------------------

TEST_F(KeyboardModel, PlacesRowsWithGapsAndCountsTheEmptyRows)
{
    // Rects are Left, Top, Right, Bottom with Right = Left + width. "1" is 45 square inside the 5
    // px margin, "2" starts at 50 + 2, and rows step by 45 + 5, so "4" starts at 55 and "7" at
    // 105.
    EXPECT_EQ(RectOf(vkb1), (TVKRect {5, 5, 50, 50}));
    EXPECT_EQ(RectOf(vkb2), (TVKRect {52, 5, 97, 50}));
    EXPECT_EQ(RectOf(vkb4).Top, 55);
    EXPECT_EQ(RectOf(vkb7).Top, 105);
    // Row 4's last button, "exit", ends at x 1032, and KeyboardWidth includes the 2 px gap after
    // it, giving 1034.
    EXPECT_EQ(RectOf(vkbwww), (TVKRect {5, 155, 65, 200})); // "www." 4 chars -> 60 wide
    // Each button starts 2 px after its left neighbour.
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t col = 1; col < kVKColumns && Model.Layout()[row][col] != vkbReserved;
             ++col)
            EXPECT_EQ(Model.Keys()[row][col].Rect.Left, Model.Keys()[row][col - 1].Rect.Right + 2);
    // Widest row is row 4: 5 + sum of (width + 2) over its twelve buttons.
    EXPECT_EQ(Model.KeyboardWidth(), 1034);
    // 5 + 6 x (45 + 5): rows 5 and 6 are empty but still advance.
    EXPECT_EQ(Model.KeyboardHeight(), 305);
}

TEST_F(KeyboardModel, PlacementSizesEachButtonByTheImageOfItsState)
{
    // Pressing "1" first leaves it ksDown, so the new Place asks for its ksDown size, 45 + 7 = 52
    // wide. That puts its Right at 57, and "2" starts at 57 + 2 = 59.
    Model.PointerDown(Centre(vkb1));
    Model.Place([this](TVKButton Button, TVKKeyState State) {
        TVKSize size = FixedSize(Model, Button);
        if (State == ksDown)
            size.Width += 7;
        return size;
    });
    EXPECT_EQ(RectOf(vkb1), (TVKRect {5, 5, 57, 50}));
    EXPECT_EQ(RectOf(vkb2).Left, 59);
}

TEST_F(KeyboardModel, PlacementRestartsTheSizeEachTime)
{
    // With every button 10 x 20, the 16-button rows give 5 + 16 x (10 + 2) = 197 and six rows give
    // 5 + 6 x (20 + 5) = 155. The totals come from this placement alone, not from the earlier
    // 45-high one.
    Model.Place([](TVKButton, TVKKeyState) { return TVKSize {10, 20}; });
    EXPECT_EQ(Model.KeyboardWidth(), 5 + 16 * 12);
    EXPECT_EQ(Model.KeyboardHeight(), 5 + 6 * 25);
}

TEST(KeyboardModelUnplaced, NothingIsHitBeforeThePlacement)
{
    // Before Place every key's rect is empty, so no point lies inside one, not even the origin: no
    // events, no typing, width 0.
    TVKModel model;
    int events = 0;
    model.SetOnButtonDown([&](TVKButton) { ++events; });
    model.ForEachPlaced([](TVKButton, const TVKKey &Key) { EXPECT_EQ(Key.Rect, TVKRect {}); });
    for (TVKPoint p : {TVKPoint {0, 0}, TVKPoint {27, 27}, TVKPoint {300, 100}})
        model.PointerDown(p);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(model.Buffer().empty());
    EXPECT_EQ(model.KeyboardWidth(), 0);
}

// --- presses and the buffer ------------------------------------------------

struct PressCase {
    const char *Name;
    std::vector<TVKButton> Presses;
    std::string Buffer;
    bool Shifted;
};

class KeyboardPresses : public KeyboardModel, public ::testing::WithParamInterface<PressCase> { };

// Each case clicks its buttons in order. Shift latches until pressed again and types nothing
// itself. Space adds one blank, not its caption, and Clear empties the buffer. Other keys,
// vkbVOLUP among them, append their caption with its blanks, so "  Ch List   " then "  Mute  "
// leave five blanks between the words.
TEST_P(KeyboardPresses, TypeIntoTheBufferAndRaiseOneEventEach)
{
    const PressCase &c = GetParam();
    for (TVKButton button : c.Presses)
        Click(button);
    EXPECT_EQ(Model.Buffer(), c.Buffer);
    EXPECT_EQ(Model.Shifted(), c.Shifted);
    // Shift and Clear raise events too, so Events equals the whole press list.
    EXPECT_EQ(Events, c.Presses);
    EXPECT_EQ(BufferAtEvent, c.Buffer); // the last event already saw its own effect
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyboardPresses,
    ::testing::Values(PressCase {"ShiftLatch", {vkbQ, vkbShift, vkbQ, vkb1}, "qQ!", true},
        PressCase {
            "ShiftAgainReturnsToNormal", {vkbShift, vkbQ, vkbShift, vkbQ, vkb1}, "Qq1", false},
        PressCase {"ShiftedDigits",
            {vkbShift, vkb0, vkb1, vkb2, vkb3, vkb4, vkb5, vkb6, vkb7, vkb8, vkb9}, ")!@#$%^&*(",
            true},
        PressCase {"ShiftedLetter", {vkbShift, vkbE}, "E", true},
        PressCase {"ShiftLeavesBuffer", {vkbA, vkbShift}, "a", true},
        PressCase {"SpaceAppendsOneBlank", {vkbA, vkbSpace, vkbB}, "a b", false},
        PressCase {"ClearEmpties", {vkbA, vkbB, vkbClear}, "", false},
        PressCase {"TypingAfterClear", {vkbA, vkbClear, vkbC}, "c", false},
        PressCase {"WwwAndCom", {vkbwww, vkbCom}, "www..com", false},
        PressCase {"WwwAndComShifted", {vkbShift, vkbwww, vkbCom}, "www..com", true},
        PressCase {"ToolsCaptionWithBlanks", {vkbTools}, "  TOOLS  ", false},
        PressCase {"EnterCaptionWithBlanks", {vkbEnter}, "    ENTER    ", false},
        PressCase {"TvKeyThenLetter", {vkbVOLUP, vkbA}, "VOLUPa", false},
        PressCase {"ChannelListAndMute", {vkbchlist, vkbMute}, "  Ch List     Mute  ", false}),
    [](const ::testing::TestParamInfo<PressCase> &Info) { return std::string(Info.param.Name); });

TEST_F(KeyboardModel, ShiftShowsTheOtherCaptionsUntilPressedAgain)
{
    int shiftChanges = 0;
    bool shiftedSeenByEvent = false;
    Model.SetOnShiftChanged([&] { ++shiftChanges; });
    Model.SetOnButtonDown([&](TVKButton) { shiftedSeenByEvent = Model.Shifted(); });
    // The Shift press's own event already sees Shifted as true, so the mode toggles before
    // OnButtonDown runs, and OnShiftChanged fires once per press.
    Click(vkbShift);
    EXPECT_EQ(shiftChanges, 1);
    EXPECT_TRUE(shiftedSeenByEvent);
    EXPECT_EQ(Model.GetCaption(vkbQ), "Q");
    EXPECT_EQ(Model.GetCaption(vkb1), "!");
    Click(vkbShift);
    EXPECT_EQ(shiftChanges, 2);
    EXPECT_EQ(Model.GetCaption(vkbQ), "q");
    EXPECT_EQ(Model.GetCaption(vkb1), "1");
}

TEST_F(KeyboardModel, EventSeesTheButtonPressed)
{
    // When OnButtonDown runs, the button is already ksDown and its caption is already in the
    // buffer.
    Click(vkbTools);
    EXPECT_EQ(StateAtEvent, ksDown);
    EXPECT_EQ(BufferAtEvent, "  TOOLS  ");
}

TEST_F(KeyboardModel, WrittenBufferIsAppendedTo)
{
    // SetBuffer writes the text without raising an event, and the next key appends to it.
    Model.SetBuffer("abc");
    EXPECT_EQ(Model.Buffer(), "abc");
    EXPECT_TRUE(Events.empty());
    Click(vkbX);
    EXPECT_EQ(Model.Buffer(), "abcx");
}

TEST_F(KeyboardModel, UnplacedButtonsAct)
{
    int userDone = 0;
    Model.SetOnUserDone([&] { ++userDone; });
    // vkbBackSpace drops the last character and does nothing on an empty buffer. vkbClose calls
    // the OnUserDone handler and leaves the buffer alone.
    Model.SetBuffer("ab");
    Model.ApplyButton(vkbBackSpace);
    EXPECT_EQ(Model.Buffer(), "a");
    Model.ApplyButton(vkbBackSpace);
    Model.ApplyButton(vkbBackSpace); // on an empty buffer: nothing
    EXPECT_EQ(Model.Buffer(), "");
    Model.ApplyButton(vkbClose);
    EXPECT_EQ(userDone, 1);
    EXPECT_EQ(Model.Buffer(), "");
    Model.ApplyButton(vkbAbout); // no action of its own: appends its caption
    EXPECT_EQ(Model.Buffer(), "About");
}

// --- hit testing -----------------------------------------------------------

struct HitCase {
    const char *Name;
    TVKPoint Point;
    TVKButton Hit; // vkbReserved: no button
};

class KeyboardHits : public KeyboardModel, public ::testing::WithParamInterface<HitCase> { };

// Beforehand "w" is pressed and "e" hovered, so a miss must set both to rest.
TEST_P(KeyboardHits, PressHitsAtMostOneButton)
{
    const HitCase &c = GetParam();
    Model.PointerDown(Centre(vkbW));
    Model.PointerUp(Centre(vkbW));
    Model.PointerMove(Centre(vkbE));
    Events.clear();
    Model.PointerDown(c.Point);
    // Rects are half-open: Left and Top are inside, Right and Bottom are not, so (49,49) hits "1"
    // while (50,20) and (20,50) miss. A miss raises no event and returns the hovered "e" to rest.
    // A hit leaves only that button active, in ksDown.
    if (c.Hit == vkbReserved) {
        EXPECT_TRUE(Events.empty());
        EXPECT_TRUE(Active().empty());
        EXPECT_EQ(Model.Buffer(), "w");
    } else {
        EXPECT_EQ(Events, std::vector<TVKButton> {c.Hit});
        EXPECT_EQ(Active(), std::vector<TVKButton> {c.Hit});
        EXPECT_EQ(StateOf(c.Hit), ksDown);
    }
}

// "1" is (5,5)-(50,50), "2" starts at x 52, "4" at y 55; row 4 ends at x 1032.
INSTANTIATE_TEST_SUITE_P(Points, KeyboardHits,
    ::testing::Values(HitCase {"TopLeftCorner", {5, 5}, vkb1},
        HitCase {"LastPixelInside", {49, 49}, vkb1}, HitCase {"RightEdge", {50, 20}, vkbReserved},
        HitCase {"GapBetweenButtons", {51, 20}, vkbReserved},
        HitCase {"NeighbourLeftEdge", {52, 20}, vkb2},
        HitCase {"BottomEdge", {20, 50}, vkbReserved},
        HitCase {"GapBetweenRows", {20, 54}, vkbReserved},
        HitCase {"NextRowTopEdge", {20, 55}, vkb4}, HitCase {"LeftMargin", {4, 20}, vkbReserved},
        HitCase {"TopMargin", {20, 4}, vkbReserved}, HitCase {"Origin", {0, 0}, vkbReserved},
        HitCase {"Negative", {-1, -1}, vkbReserved},
        HitCase {"LastButtonOfRowFour", {1031, 160}, vkbexit},
        HitCase {"PastRowFour", {1032, 160}, vkbReserved},
        HitCase {"EmptyRowFive", {20, 210}, vkbReserved}),
    [](const ::testing::TestParamInfo<HitCase> &Info) { return std::string(Info.param.Name); });

// --- pointer state machine -------------------------------------------------

TEST_F(KeyboardModel, ReleaseOverThePressedButtonHovers)
{
    Model.PointerDown(Centre(vkbA));
    EXPECT_EQ(StateOf(vkbA), ksDown);
    // A release over the pressed button turns it to hover, not to rest. Press and release share
    // one point, which LastClickPos reports.
    Model.PointerUp(Centre(vkbA));
    EXPECT_EQ(StateOf(vkbA), ksHover);
    EXPECT_EQ(Model.LastClickPos(), Centre(vkbA));
}

TEST_F(KeyboardModel, DragToAnotherButtonTypesOnceAndLeavesBothAtRest)
{
    Model.PointerDown(Centre(vkbA));
    // Typing happens on PointerDown. A release over another button adds nothing, raises no event
    // and sets the pressed one to rest; "s" hovers only after a later move.
    EXPECT_EQ(Model.Buffer(), "a");
    // Moves while the button is held are not forwarded to the model.
    Model.PointerUp(Centre(vkbS));
    EXPECT_EQ(Model.Buffer(), "a");
    EXPECT_EQ(Events, std::vector<TVKButton> {vkbA});
    EXPECT_TRUE(Active().empty());
    Model.PointerMove({Centre(vkbS).X + 1, Centre(vkbS).Y});
    EXPECT_EQ(Active(), std::vector<TVKButton> {vkbS});
    EXPECT_EQ(StateOf(vkbS), ksHover);
}

TEST_F(KeyboardModel, ReleaseAwayKeepsThePress)
{
    Model.PointerDown(Centre(vkbA));
    // (2,2) is in the margin: the release sets "a" to rest, but the character typed on the press
    // stays.
    Model.PointerUp({2, 2});
    EXPECT_EQ(Model.Buffer(), "a");
    EXPECT_TRUE(Active().empty());
}

TEST_F(KeyboardModel, SecondPressWithoutReleaseTogglesToHover)
{
    // A second PointerDown on a button that is already down types it again and switches it to
    // hover instead of ksDown.
    Model.PointerDown(Centre(vkbA));
    Model.PointerDown(Centre(vkbA));
    EXPECT_EQ(StateOf(vkbA), ksHover);
    EXPECT_EQ(Model.Buffer(), "aa");
}

TEST_F(KeyboardModel, HoverFollowsThePointer)
{
    Model.PointerMove(Centre(vkbA));
    EXPECT_EQ(Active(), std::vector<TVKButton> {vkbA});
    // Moving within one button keeps it hovered. Moving into the margin clears the hover, while
    // LastMovePos still records the point.
    Model.PointerMove({Centre(vkbA).X + 3, Centre(vkbA).Y}); // still on "a"
    EXPECT_EQ(Active(), std::vector<TVKButton> {vkbA});
    Model.PointerMove(Centre(vkbS));
    EXPECT_EQ(Active(), std::vector<TVKButton> {vkbS});
    Model.PointerMove({2, 2});
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(Model.LastMovePos(), (TVKPoint {2, 2}));
}

TEST_F(KeyboardModel, HoverLeftByAClickClearsOnTheNextMove)
{
    Click(vkbA); // "a" hovered by the release, not by a move
    Model.PointerMove(Centre(vkbS));
    EXPECT_EQ(Active(), std::vector<TVKButton> {vkbS});
}

TEST_F(KeyboardModel, MoveDoesNotLiftAPressedButton)
{
    // While "a" is held, a move hovers the button under the pointer and leaves "a" down.
    Model.PointerDown(Centre(vkbA));
    Model.PointerMove(Centre(vkbS));
    EXPECT_EQ(StateOf(vkbA), ksDown);
    EXPECT_EQ(StateOf(vkbS), ksHover);
}

} // namespace
