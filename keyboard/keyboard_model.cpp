#include "keyboard_model.h"

#include <algorithm>

namespace {

// Blank between neighbouring buttons and around the keyboard, in pixels.
constexpr std::int32_t kGap = 2;
constexpr std::int32_t kMargin = 5;

} // namespace

TVKModel::TVKModel()
    : FLayout(InitLayout())
{
}

// Every pass visits all cells, placed or not: unplaced cells have an empty
// rectangle, so no point lies on them.
template <typename Fn> void TVKModel::ForEachCell(Fn &&Visit)
{
    for (std::size_t row = 0; row < kVKRows; ++row)
        for (std::size_t col = 0; col < kVKColumns; ++col)
            Visit(FLayout[row][col], FKeys[row][col]);
}

void TVKModel::PointerDown(TVKPoint P)
{
    PressAt(P);
    FLastClickPos = P;
    FLastMovePos = P;
}

void TVKModel::PointerUp(TVKPoint P)
{
    ReleaseAt(P);
    FLastClickPos = P;
}

void TVKModel::PointerMove(TVKPoint P)
{
    HoverAt(P);
    FLastMovePos = P;
}

// The handler runs inside the walk: cells after the hit one are set to rest
// only once it returns.
void TVKModel::PressAt(TVKPoint P)
{
    ForEachCell([&](TVKButton button, TVKKey &key) {
        if (!PtInRect(key.Rect, P)) {
            key.State = ksNormal;
            return;
        }
        ApplyButton(button);
        key.State = key.State == ksDown ? ksHover : ksDown;
        if (FOnButtonDown)
            FOnButtonDown(button);
    });
}

void TVKModel::ReleaseAt(TVKPoint P)
{
    ForEachCell([&](TVKButton, TVKKey &key) {
        if (!PtInRect(key.Rect, P))
            key.State = ksNormal;
        else if (key.State == ksDown)
            key.State = ksHover;
    });
}

// Clears the hover left by the last move or click before marking the button
// under P, so a button under both old and new position stays hovered.
void TVKModel::HoverAt(TVKPoint P)
{
    ForEachCell([&](TVKButton, TVKKey &key) {
        if (PtInRect(key.Rect, FLastMovePos) && key.State == ksHover)
            key.State = ksNormal;
        if (PtInRect(key.Rect, FLastClickPos) && key.State == ksHover)
            key.State = ksNormal;
        if (PtInRect(key.Rect, P) && key.State == ksNormal)
            key.State = ksHover;
    });
}

void TVKModel::ApplyButton(TVKButton Button)
{
    switch (Button) {
    case vkbBackSpace:
        if (!FBuffer.empty())
            FBuffer.pop_back();
        break;
    case vkbSpace:
        FBuffer += ' ';
        break;
    case vkbClear:
        FBuffer.clear();
        break;
    case vkbShift:
        FShifted = !FShifted;
        if (FOnShiftChanged)
            FOnShiftChanged();
        break;
    case vkbClose:
        if (FOnUserDone)
            FOnUserDone();
        break;
    default:
        FBuffer += GetCaption(Button);
        break;
    }
}

// Each row advances Y by the height of the last image placed so far, so the
// empty rows 5 and 6 still add to the keyboard's height.
void TVKModel::Place(const TVKImageSize &ImageSize)
{
    FKeyboardWidth = 0;
    FKeyboardHeight = 0;
    std::int32_t y = kMargin;
    std::int32_t lastHeight = 0;
    for (std::size_t row = 0; row < kVKRows; ++row) {
        std::int32_t x = kMargin;
        for (std::size_t col = 0; col < kVKColumns && FLayout[row][col] != vkbReserved; ++col) {
            TVKKey &key = FKeys[row][col];
            const TVKSize size = ImageSize(FLayout[row][col], key.State);
            key.Rect = {x, y, x + size.Width, y + size.Height};
            x += size.Width + kGap;
            lastHeight = size.Height;
        }
        y += lastHeight + kMargin;
        FKeyboardWidth = std::max(FKeyboardWidth, x);
        FKeyboardHeight = std::max(FKeyboardHeight, y);
    }
}

std::string_view TVKModel::GetCaption(TVKButton Button) const
{
    return FShifted ? ShiftedCaptions[Button] : NormalCaptions[Button];
}

const TVKKey *TVKModel::KeyOf(TVKButton Button) const
{
    const TVKKey *found = nullptr;
    ForEachPlaced([&](TVKButton b, const TVKKey &key) {
        if (b == Button)
            found = &key;
    });
    return found;
}
