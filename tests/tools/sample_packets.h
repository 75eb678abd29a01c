#pragma once

// Hand-written packets for the fake TV's tests, one commented row per field.
// They are typed out byte by byte on purpose: the fake TV judges the
// program's packet builder, so its tests must not lean on that builder.
//
// 192.168.1.34 and 00-11-22-33-44-55 below are only sample bytes inside the
// packets (Base64 of the PC's identity); nothing ever connects to them.

#include <initializer_list>
#include <string>

namespace samples {

using namespace std::string_literals;

inline std::string bytes(std::initializer_list<unsigned char> values)
{
    std::string out;
    for (const unsigned char v : values)
        out += static_cast<char>(v);
    return out;
}

// clang-format off
inline const std::string AppString = "Vornek.iapp.samsung"s;         // 19 bytes
inline const std::string TvAppString = "Vornek.UED5500.iapp.samsung"s; // 27 bytes
inline const std::string CrLf = "\r\n"s;

// Offsets 0..95.
inline const std::string IdentFrame =
    bytes({0x00, 0x13, 0x00}) + AppString          // lead byte, app string length 19, zero
    + bytes({0x48, 0x00})                          // payload length 72, zero
    + bytes({0x64, 0x00})                          // identification payload start
    + bytes({0x10, 0x00}) + "MTkyLjE2OC4xLjM0"s    // PC address "192.168.1.34"
    + bytes({0x18, 0x00}) + "MDAtMTEtMjItMzMtNDQtNTU="s    // MAC "00-11-22-33-44-55"
    + bytes({0x18, 0x00}) + "Vm9ybmVrIFRlbGVxdWlsbA=="s;   // name "Vornek Telequill"

// The same with empty PC address and MAC: their fields are 00 00 each.
inline const std::string EmptyIdentFrame =
    bytes({0x00, 0x13, 0x00}) + AppString          // lead byte, app string length 19, zero
    + bytes({0x20, 0x00})                          // payload length 32, zero
    + bytes({0x64, 0x00})                          // identification payload start
    + bytes({0x00, 0x00})                          // PC address, empty
    + bytes({0x00, 0x00})                          // MAC, empty
    + bytes({0x18, 0x00}) + "Vm9ybmVrIFRlbGVxdWlsbA=="s;   // name "Vornek Telequill"

// Offsets 96..121.
inline const std::string ControlFrame =
    bytes({0x00, 0x13, 0x00}) + AppString          // lead byte, app string length 19, zero
    + bytes({0x02, 0x00})                          // payload length 2, zero
    + bytes({0xC8, 0x00});                         // control payload

// Offsets 122..170.
inline const std::string KeyMuteFrame =
    bytes({0x00, 0x1B, 0x00}) + TvAppString        // lead byte, app string length 27, zero
    + bytes({0x11, 0x00})                          // payload length 17, zero
    + bytes({0x00, 0x00, 0x00})                    // key payload start
    + bytes({0x0C, 0x00}) + "S0VZX01VVEU="s;       // key code "KEY_MUTE"

inline const std::string TextDevelopFrame =
    bytes({0x01, 0x13, 0x00}) + AppString          // lead byte 1 (text), app string length 19
    + bytes({0x10, 0x00})                          // payload length 16, zero
    + bytes({0x01, 0x00})                          // text payload start
    + bytes({0x0C, 0x00}) + "ZGV2ZWxvcA=="s;       // text "develop"
// clang-format on

// The KEY_MUTE packet with its CR LF: 171 + 2 bytes.
inline const std::string KeyMuteWire = IdentFrame + ControlFrame + KeyMuteFrame + CrLf;

} // namespace samples
