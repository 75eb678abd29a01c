#pragma once

#include "keyboard_captions.h"
#include "keyboard_layout.h"
#include "keyboard_types.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

// One cell of the key table. Cells never placed keep an empty rectangle.
struct TVKKey {
    TVKRect Rect;
    TVKKeyState State = ksNormal;
};

using TVKKeyTable = std::array<std::array<TVKKey, kVKColumns>, kVKRows>;

// Raised synchronously on every press of a placed button, with the buffer
// already holding the effect of the press.
using TOnButtonDown = std::function<void(TVKButton Button)>;
using TNotifyEvent = std::function<void()>;
// Size of a button's image in the given state; supplied by the renderer so
// that placement follows the images actually drawn.
using TVKImageSize = std::function<TVKSize(TVKButton Button, TVKKeyState State)>;

// The on-screen keyboard without any drawing: layout, placement, hit testing,
// button states, shift latch and the typed-text buffer.
class TVKModel {
public:
    TVKModel();

    // Pointer messages in control coordinates, as the control forwards them.
    void PointerDown(TVKPoint P);
    void PointerUp(TVKPoint P);
    void PointerMove(TVKPoint P); // only while the pointer is not captured

    void PressAt(TVKPoint P);
    void ReleaseAt(TVKPoint P);
    void HoverAt(TVKPoint P);
    void ApplyButton(TVKButton Button);

    // Walks the layout and gives each placed button its rectangle; also finds
    // the keyboard's width and height. Called by each composition.
    void Place(const TVKImageSize &ImageSize);

    std::string_view GetCaption(TVKButton Button) const;
    bool Shifted() const { return FShifted; }

    const std::string &Buffer() const { return FBuffer; }
    void SetBuffer(std::string Value) { FBuffer = std::move(Value); }

    void SetOnButtonDown(TOnButtonDown Handler) { FOnButtonDown = std::move(Handler); }
    void SetOnUserDone(TNotifyEvent Handler) { FOnUserDone = std::move(Handler); }
    // Called right after the shift mode flips, so the captions can be redrawn
    // before the press goes on.
    void SetOnShiftChanged(TNotifyEvent Handler) { FOnShiftChanged = std::move(Handler); }

    const TVKLayout &Layout() const { return FLayout; }
    const TVKKeyTable &Keys() const { return FKeys; }
    // The cell holding Button, or nullptr when Button is not placed.
    const TVKKey *KeyOf(TVKButton Button) const;
    bool IsPlaced(TVKButton Button) const { return KeyOf(Button) != nullptr; }

    std::int32_t KeyboardWidth() const { return FKeyboardWidth; }
    std::int32_t KeyboardHeight() const { return FKeyboardHeight; }
    TVKPoint LastMovePos() const { return FLastMovePos; }
    TVKPoint LastClickPos() const { return FLastClickPos; }

    // Calls Visit(button, key) for each placed cell, row by row.
    template <typename Fn> void ForEachPlaced(Fn &&Visit) const;

private:
    template <typename Fn> void ForEachCell(Fn &&Visit);

    std::string FBuffer;
    TVKPoint FLastMovePos;
    TVKPoint FLastClickPos;
    TOnButtonDown FOnButtonDown;
    TNotifyEvent FOnUserDone;
    TNotifyEvent FOnShiftChanged;
    bool FShifted = false;
    std::int32_t FKeyboardWidth = 0;
    std::int32_t FKeyboardHeight = 0;
    TVKLayout FLayout;
    TVKKeyTable FKeys {};
};

template <typename Fn> void TVKModel::ForEachPlaced(Fn &&Visit) const
{
    for (std::size_t row = 0; row < kVKRows; ++row)
        for (std::size_t col = 0; col < kVKColumns && FLayout[row][col] != vkbReserved; ++col)
            Visit(FLayout[row][col], FKeys[row][col]);
}
