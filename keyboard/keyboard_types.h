#pragma once

#include <cstddef>
#include <cstdint>

// Every button the keyboard knows, in its fixed order; the value is one byte.
// vkbReserved is no button: in the layout it ends a row. The last eighteen
// members (vkbSmartHub .. vkbchlist) are the TV keys the host maps to key codes.
enum TVKButton : std::uint8_t {
    vkbReserved,
    vkb0,
    vkb1,
    vkb2,
    vkb3,
    vkb4,
    vkb5,
    vkb6,
    vkb7,
    vkb8,
    vkb9,
    vkbA,
    vkbB,
    vkbC,
    vkbD,
    vkbE,
    vkbF,
    vkbG,
    vkbH,
    vkbI,
    vkbJ,
    vkbK,
    vkbL,
    vkbM,
    vkbN,
    vkbO,
    vkbP,
    vkbQ,
    vkbR,
    vkbS,
    vkbT,
    vkbU,
    vkbV,
    vkbW,
    vkbX,
    vkbY,
    vkbZ,
    vkbDash,
    vkbEqual,
    vkbSlash,
    vkbSemicolon,
    vkbQuoteMark,
    vkbBracket1,
    vkbBracket2,
    vkbComma,
    vkbDot,
    vkbBackSlash,
    vkbClear,
    vkbSpace,
    vkbBackSpace,
    vkbAbout,
    vkbShift,
    vkbClose,
    vkbwww,
    vkbCom,
    vkbSmartHub,
    vkbMenu,
    vkbprech,
    vkbEnter,
    vkbVOLDOWN,
    vkbVOLUP,
    vkbCHUP,
    vkbCHDOWN,
    vkbTools,
    vkbup,
    vkbInfo,
    vkbleft,
    vkbright,
    vkbreturn,
    vkbdown,
    vkbexit,
    vkbMute,
    vkbchlist,
};

inline constexpr std::size_t kVKButtonCount = std::size_t {vkbchlist} + 1;
static_assert(kVKButtonCount == 73);

// Visual state of one placed button.
enum TVKKeyState : std::uint8_t { ksNormal, ksHover, ksDown };

inline constexpr std::size_t kVKStateCount = 3;

struct TVKPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TVKPoint &, const TVKPoint &) = default;
};

struct TVKSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TVKSize &, const TVKSize &) = default;
};

// Right and Bottom are exclusive; an all-zero rectangle is empty.
struct TVKRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TVKRect &, const TVKRect &) = default;
};

// Left <= x < Right and Top <= y < Bottom, so an empty rectangle holds no point
// and neighbouring rectangles never share one.
constexpr bool PtInRect(const TVKRect &R, TVKPoint P)
{
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
