#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The remote pad's keys: what each is called, what it sends and where it
// sits. Plain data, free of Qt, so the rules around it can be tested alone.
enum class PadKey : std::uint8_t {
    PowerOff,
    Hdmi,
    Source,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    ChannelList,
    Digit0,
    PreviousChannel,
    VolumeUp,
    Mute,
    ChannelUp,
    VolumeDown,
    SmartHub,
    ChannelDown,
    Menu,
    Guide,
    Tools,
    Up,
    Info,
    Left,
    Enter,
    Right,
    Return,
    Down,
    Exit,
    Red,
    Green,
    Yellow,
    Blue,
    Rewind,
    Play,
    Pause,
    FastForward,
    Stop,
    Record,
    Teletext,
    Subtitles,
    PictureSize,
};

inline constexpr std::size_t PadKeyCount = 45;

constexpr std::size_t indexOf(PadKey key)
{
    return static_cast<std::size_t>(key);
}

// What a key shows; Caption alone means its caption text is all there is.
enum class PadSymbol : std::uint8_t {
    Caption,
    Power,
    Source,
    VolumeUp,
    VolumeDown,
    Mute,
    ChannelUp,
    ChannelDown,
    SmartHub,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Return,
    ColourKey, // filled with the key's own colour, its caption on it
    Rewind,
    Play,
    Pause,
    FastForward,
    Stop,
    Record,
};

// The pad is a grid of GridColumns columns, laid out as a TV remote is:
// three keys a row take four columns each, the colour row three, the
// playback row two.
inline constexpr int GridColumns = 12;

struct PadKeyInfo {
    PadKey key;
    std::string_view name; // the accessible name, as a screen reader says it
    std::string_view code; // the TV's key code
    PadSymbol symbol;
    std::string_view caption; // text on the key, beside or instead of the symbol
    int row;
    int column;
    int columnSpan;
};

// Every key, in the order Tab walks them: rows top to bottom, each left to right.
std::span<const PadKeyInfo, PadKeyCount> padKeys();

const PadKeyInfo &padKeyInfo(PadKey key);
