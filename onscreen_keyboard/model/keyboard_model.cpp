#include "keyboard_model.h"

#include <algorithm>
#include <utility>

namespace {

// Blank between neighbouring buttons and around the keyboard, in pixels.
constexpr std::int32_t Gap = 2;
constexpr std::int32_t Margin = 5;

} // namespace

KeyboardModel::KeyboardModel()
    : m_layout(defaultLayout())
{
}

// Every pass visits all cells, placed or not: unplaced cells have an empty
// rectangle, so no point lies on them.
template <typename Fn> void KeyboardModel::forEachCell(Fn &&visit)
{
    for (std::size_t row = 0; row < RowCount; ++row)
        for (std::size_t column = 0; column < ColumnCount; ++column)
            visit(m_layout[row][column], m_cells[row][column]);
}

void KeyboardModel::pointerDown(KeyPoint point)
{
    pressAt(point);
}

void KeyboardModel::pointerUp(KeyPoint point)
{
    releaseAt(point);
}

void KeyboardModel::pointerMove(KeyPoint point)
{
    hoverAt(point);
}

// Nothing is under the pointer any more; a key drawn pressed stays so.
void KeyboardModel::pointerLeave()
{
    forEachCell([](KeyboardButton, KeyCell &cell) {
        if (cell.state == KeyState::Hover)
            cell.state = KeyState::Normal;
    });
}

// The callback runs inside the walk: cells after the hit one are set to rest
// only once it returns.
void KeyboardModel::pressAt(KeyPoint point)
{
    forEachCell([&](KeyboardButton button, KeyCell &cell) {
        if (!cell.rect.contains(point)) {
            cell.state = KeyState::Normal;
            return;
        }
        applyButton(button);
        cell.state = cell.state == KeyState::Down ? KeyState::Hover : KeyState::Down;
        if (m_onButtonPressed)
            m_onButtonPressed(button);
    });
}

void KeyboardModel::releaseAt(KeyPoint point)
{
    forEachCell([&](KeyboardButton, KeyCell &cell) {
        if (!cell.rect.contains(point))
            cell.state = KeyState::Normal;
        else if (cell.state == KeyState::Down)
            cell.state = KeyState::Hover;
    });
}

// Only the button under point shows hovered, wherever the hover came from
// (a move, a click, a release away); a pressed button stays pressed.
void KeyboardModel::hoverAt(KeyPoint point)
{
    forEachCell([&](KeyboardButton, KeyCell &cell) {
        const bool under = cell.rect.contains(point);
        if (!under && cell.state == KeyState::Hover)
            cell.state = KeyState::Normal;
        else if (under && cell.state == KeyState::Normal)
            cell.state = KeyState::Hover;
    });
}

// TV keys send a code and type nothing: their captions in the text would
// only have to be deleted again.
void KeyboardModel::applyButton(KeyboardButton button)
{
    if (isTvKey(button))
        return;
    switch (button) {
    case KeyboardButton::Backspace:
        deleteLastCharacter();
        break;
    case KeyboardButton::Space:
        m_buffer += ' ';
        break;
    case KeyboardButton::Clear:
        m_buffer.clear();
        break;
    case KeyboardButton::Shift:
        m_shifted = !m_shifted;
        break;
    case KeyboardButton::Close:
        break; // not placed: the window closes by its own frame
    default:
        m_buffer += caption(button);
        break;
    }
}

// Each row advances y by the height of the last image placed so far, so the
// empty rows 5 and 6 still add to the keyboard's height.
void KeyboardModel::place(const ImageSizeFunction &imageSize)
{
    m_keyboardWidth = 0;
    m_keyboardHeight = 0;
    std::int32_t y = Margin;
    std::int32_t lastHeight = 0;
    for (std::size_t row = 0; row < RowCount; ++row) {
        std::int32_t x = Margin;
        for (std::size_t column = 0;
             column < ColumnCount && m_layout[row][column] != KeyboardButton::Reserved; ++column) {
            KeyCell &cell = m_cells[row][column];
            const KeySize size = imageSize(m_layout[row][column], cell.state);
            cell.rect = {x, y, x + size.width, y + size.height};
            x += size.width + Gap;
            lastHeight = size.height;
        }
        y += lastHeight + Margin;
        m_keyboardWidth = std::max(m_keyboardWidth, x);
        m_keyboardHeight = std::max(m_keyboardHeight, y);
    }
}

void KeyboardModel::pressKey(KeyboardButton button)
{
    applyButton(button);
    showPressed(button);
    if (m_onButtonPressed)
        m_onButtonPressed(button);
}

void KeyboardModel::showPressed(KeyboardButton button)
{
    if (KeyCell *cell = mutableCellOf(button))
        cell->state = KeyState::Down;
}

void KeyboardModel::showReleased(KeyboardButton button)
{
    KeyCell *cell = mutableCellOf(button);
    if (cell && cell->state == KeyState::Down)
        cell->state = KeyState::Normal;
}

// UTF-8 continuation bytes are 10xxxxxx: drop them with their lead byte, so
// text typed into the field never loses half a letter.
void KeyboardModel::deleteLastCharacter()
{
    while (!m_buffer.empty()) {
        const auto byte = static_cast<unsigned char>(m_buffer.back());
        m_buffer.pop_back();
        if ((byte & 0xC0U) != 0x80U)
            break;
    }
}

std::string_view KeyboardModel::caption(KeyboardButton button) const
{
    const CaptionTable &captions = m_shifted ? ShiftedCaptions : NormalCaptions;
    return captions[indexOf(button)];
}

KeyRect KeyboardModel::rectOf(KeyboardButton button) const
{
    const KeyCell *cell = cellOf(button);
    return cell ? cell->rect : KeyRect {};
}

KeyState KeyboardModel::stateOf(KeyboardButton button) const
{
    const KeyCell *cell = cellOf(button);
    return cell ? cell->state : KeyState::Normal;
}

KeyCell *KeyboardModel::mutableCellOf(KeyboardButton button)
{
    return const_cast<KeyCell *>(std::as_const(*this).cellOf(button));
}

const KeyCell *KeyboardModel::cellOf(KeyboardButton button) const
{
    const KeyCell *found = nullptr;
    forEachPlaced([&](KeyboardButton placed, const KeyCell &cell) {
        if (placed == button)
            found = &cell;
    });
    return found;
}
