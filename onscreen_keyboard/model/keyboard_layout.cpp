/*
 * Builds the fixed keyboard layout by writing buttons into the first columns of each row. The
 * remaining cells stay Reserved, so each row ends after its last button.
 */
#include "keyboard_layout.h"

#include <initializer_list>

namespace {

void fillRow(
    std::array<KeyboardButton, ColumnCount> &row, std::initializer_list<KeyboardButton> buttons)
{
    // Each list must fit in ColumnCount (23) cells; the longest list here has 16.
    std::size_t column = 0;
    for (KeyboardButton button : buttons)
        row[column++] = button;
}

} // namespace

KeyboardLayout defaultLayout()
{
    using enum KeyboardButton;
    KeyboardLayout layout {}; // all Reserved
    fillRow(
        layout[0], {Digit1, Digit2, Digit3, Q, W, E, R, T, Y, U, I, O, P, SmartHub, Menu, PreCh});
    fillRow(layout[1], {Digit4, Digit5, Digit6, A, S, D, F, G, H, J, K, L, Clear, Tools, Up, Info});
    fillRow(layout[2],
        {Digit7, Digit8, Digit9, Z, X, C, V, B, N, M, Mute, ChannelList, Left, Enter, Right});
    fillRow(layout[3],
        {Www, Digit0, DotCom, VolumeDown, VolumeUp, Space, ChannelUp, ChannelDown, Shift, Return,
            Down, Exit});
    return layout;
}
