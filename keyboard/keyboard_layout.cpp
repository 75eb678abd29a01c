/*
 * Builds the fixed layout. FillRow writes each listed row from column 0, and every cell it does
 * not reach keeps vkbReserved, which ends that row when the model walks it.
 */
#include "keyboard_layout.h"

#include <initializer_list>

namespace {

// The list may hold at most kVKColumns (23) buttons; the rows here hold 16, 16, 15 and 12.
void FillRow(std::array<TVKButton, kVKColumns> &row, std::initializer_list<TVKButton> buttons)
{
    std::size_t col = 0;
    for (TVKButton b : buttons)
        row[col++] = b;
}

} // namespace

TVKLayout InitLayout()
{
    TVKLayout layout {}; // all vkbReserved
    FillRow(layout[0],
        {vkb1, vkb2, vkb3, vkbQ, vkbW, vkbE, vkbR, vkbT, vkbY, vkbU, vkbI, vkbO, vkbP, vkbSmartHub,
            vkbMenu, vkbprech});
    FillRow(layout[1],
        {vkb4, vkb5, vkb6, vkbA, vkbS, vkbD, vkbF, vkbG, vkbH, vkbJ, vkbK, vkbL, vkbClear, vkbTools,
            vkbup, vkbInfo});
    FillRow(layout[2],
        {vkb7, vkb8, vkb9, vkbZ, vkbX, vkbC, vkbV, vkbB, vkbN, vkbM, vkbMute, vkbchlist, vkbleft,
            vkbEnter, vkbright});
    FillRow(layout[3],
        {vkbwww, vkb0, vkbCom, vkbVOLDOWN, vkbVOLUP, vkbSpace, vkbCHUP, vkbCHDOWN, vkbShift,
            vkbreturn, vkbdown, vkbexit});
    return layout;
}
