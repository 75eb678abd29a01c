#pragma once

#include <cstddef>
#include <cstdint>

// Every button the keyboard knows, in its fixed order; the value is one byte.
// Reserved is no button: in the layout it ends a row. The last eighteen
// members (SmartHub .. ChannelList) are the TV keys the host maps to key codes.
enum class KeyboardButton : std::uint8_t {
    Reserved,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Dash,
    Equal,
    Slash,
    Semicolon,
    Quote,
    LeftBracket,
    RightBracket,
    Comma,
    Dot,
    Backslash,
    Clear,
    Space,
    Backspace,
    About,
    Shift,
    Close,
    Www,
    DotCom,
    SmartHub,
    Menu,
    PreCh,
    Enter,
    VolumeDown,
    VolumeUp,
    ChannelUp,
    ChannelDown,
    Tools,
    Up,
    Info,
    Left,
    Right,
    Return,
    Down,
    Exit,
    Mute,
    ChannelList,
};

// Visual state of one placed button.
enum class KeyState : std::uint8_t { Normal, Hover, Down };

// Ordinals index the per-button and per-state tables.
constexpr std::size_t indexOf(KeyboardButton button)
{
    return static_cast<std::size_t>(button);
}

constexpr std::size_t indexOf(KeyState state)
{
    return static_cast<std::size_t>(state);
}

inline constexpr std::size_t ButtonCount = indexOf(KeyboardButton::ChannelList) + 1;
static_assert(ButtonCount == 73);

inline constexpr std::size_t KeyStateCount = indexOf(KeyState::Down) + 1;

// The eighteen keys that stand for the TV remote's keys rather than for text.
constexpr bool isTvKey(KeyboardButton button)
{
    return indexOf(button) >= indexOf(KeyboardButton::SmartHub)
        && indexOf(button) <= indexOf(KeyboardButton::ChannelList);
}

struct KeyPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const KeyPoint &, const KeyPoint &) = default;
};

struct KeySize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const KeySize &, const KeySize &) = default;
};

// The right and bottom edges are exclusive; an all-zero rectangle is empty.
struct KeyRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    // left <= x < right and top <= y < bottom: an empty rectangle holds no
    // point and neighbouring rectangles never share one.
    constexpr bool contains(KeyPoint point) const
    {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    friend bool operator==(const KeyRect &, const KeyRect &) = default;
};
