#pragma once

#include <string_view>

// The names of the settings file's sections and keys, and the values a
// missing key stands for. Every reader and writer of the file takes them
// from here.
namespace SettingsSchema {

// [Samsung_TV]: where the TV is.
inline constexpr std::string_view TvSection = "Samsung_TV";
inline constexpr std::string_view TvHostKey = "RemoteHost";
inline constexpr std::string_view TvPortKey = "RemotePort";
inline constexpr std::string_view TvModelKey = "Model";
inline constexpr std::string_view ConnectTimeoutKey = "ConnectTimeout"; // milliseconds

// [Remote_PC]: how this PC presents itself to the TV.
inline constexpr std::string_view PcSection = "Remote_PC";
inline constexpr std::string_view PcAddressKey = "RemoteHost";
inline constexpr std::string_view PcMacKey = "RemoteMac";
inline constexpr std::string_view PcNameKey = "RemoteName";

// A window's place, alike in each window's section: its frame's top left
// corner on the desktop, in pixels.
inline constexpr std::string_view LeftKey = "Left";
inline constexpr std::string_view TopKey = "Top";

// [Remote_Pad]: whether the remote pad shows, and where (Left, Top).
inline constexpr std::string_view PadSection = "Remote_Pad";
inline constexpr std::string_view PadShownKey = "Shown"; // 1 or 0

// [Main_Window]: where the main window was left (Left, Top).
inline constexpr std::string_view MainWindowSection = "Main_Window";

// What the TV keys stand for while the file does not store them.
inline constexpr std::string_view DefaultTvHost = "192.168.1.33";
inline constexpr std::string_view DefaultTvPort = "55000";
inline constexpr std::string_view DefaultTvModel = "D5500";

} // namespace SettingsSchema
