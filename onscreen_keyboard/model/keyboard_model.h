#pragma once

#include "keyboard_captions.h"
#include "keyboard_layout.h"
#include "keyboard_types.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

// One cell of the key table. Cells never placed keep an empty rectangle.
struct KeyCell {
    KeyRect rect;
    KeyState state = KeyState::Normal;
};

using KeyTable = std::array<std::array<KeyCell, ColumnCount>, RowCount>;

// Raised synchronously on every press of a placed button, with the buffer
// already holding the effect of the press.
using ButtonCallback = std::function<void(KeyboardButton button)>;
// Size of a button's image in the given state; supplied by the renderer so
// that placement follows the images actually drawn.
using ImageSizeFunction = std::function<KeySize(KeyboardButton button, KeyState state)>;

// The on-screen keyboard without any drawing: layout, placement, hit testing,
// button states, shift latch and the typed-text buffer.
class KeyboardModel {
public:
    KeyboardModel();

    // Pointer messages in control coordinates, as the control forwards them.
    void pointerDown(KeyPoint point);
    void pointerUp(KeyPoint point);
    void pointerMove(KeyPoint point); // only while the pointer is not captured
    void pointerLeave(); // the pointer left the control or its window

    // Input from the PC's own keyboard. pressKey acts as a click on button
    // (the press is applied and the callback raised) and leaves it drawn
    // pressed; showPressed only draws it so; showReleased puts it back at rest.
    void pressKey(KeyboardButton button);
    void showPressed(KeyboardButton button);
    void showReleased(KeyboardButton button);
    void appendText(std::string_view text) { m_buffer += text; }
    // Removes the last character, all of its bytes (the buffer is UTF-8).
    void deleteLastCharacter();

    // Walks the layout and gives each placed button its rectangle; also finds
    // the keyboard's width and height. Called by each composition.
    void place(const ImageSizeFunction &imageSize);

    std::string_view caption(KeyboardButton button) const;
    bool isShifted() const { return m_shifted; }

    const std::string &buffer() const { return m_buffer; }
    void setBuffer(std::string text) { m_buffer = std::move(text); }

    void setOnButtonPressed(ButtonCallback callback) { m_onButtonPressed = std::move(callback); }

    // Where button lies and how it is drawn: an empty rectangle and Normal
    // for a button that is not placed.
    KeyRect rectOf(KeyboardButton button) const;
    KeyState stateOf(KeyboardButton button) const;

    std::int32_t keyboardWidth() const { return m_keyboardWidth; }
    std::int32_t keyboardHeight() const { return m_keyboardHeight; }

    // Calls visit(button, cell) for each placed cell, row by row.
    template <typename Fn> void forEachPlaced(Fn &&visit) const;

private:
    void pressAt(KeyPoint point);
    void releaseAt(KeyPoint point);
    void hoverAt(KeyPoint point);
    void applyButton(KeyboardButton button);

    template <typename Fn> void forEachCell(Fn &&visit);
    // The cell holding button, or nullptr when button is not placed.
    const KeyCell *cellOf(KeyboardButton button) const;
    KeyCell *mutableCellOf(KeyboardButton button);

    std::string m_buffer;
    ButtonCallback m_onButtonPressed;
    bool m_shifted = false;
    std::int32_t m_keyboardWidth = 0;
    std::int32_t m_keyboardHeight = 0;
    KeyboardLayout m_layout;
    KeyTable m_cells {};
};

template <typename Fn> void KeyboardModel::forEachPlaced(Fn &&visit) const
{
    for (std::size_t row = 0; row < RowCount; ++row)
        for (std::size_t column = 0;
             column < ColumnCount && m_layout[row][column] != KeyboardButton::Reserved; ++column)
            visit(m_layout[row][column], m_cells[row][column]);
}
