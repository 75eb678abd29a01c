#pragma once

#include <QString>

// The names of the settings file's sections and keys, and the values a
// missing key stands for. Every reader and writer of the file takes them
// from here.
namespace SettingsSchema {

using namespace Qt::StringLiterals;

// [Samsung_TV]: where the TV is.
inline const QString TvSection = u"Samsung_TV"_s;
inline const QString TvHostKey = u"RemoteHost"_s;
inline const QString TvPortKey = u"RemotePort"_s;
inline const QString TvModelKey = u"Model"_s;
inline const QString ConnectTimeoutKey = u"ConnectTimeout"_s; // milliseconds

// [Remote_PC]: how this PC presents itself to the TV.
inline const QString PcSection = u"Remote_PC"_s;
inline const QString PcAddressKey = u"RemoteHost"_s;
inline const QString PcMacKey = u"RemoteMac"_s;
inline const QString PcNameKey = u"RemoteName"_s;

// [Remote_Pad]: whether the remote pad shows, and where (its frame's top
// left corner on the desktop, in pixels).
inline const QString PadSection = u"Remote_Pad"_s;
inline const QString PadShownKey = u"Shown"_s; // 1 or 0
inline const QString PadLeftKey = u"Left"_s;
inline const QString PadTopKey = u"Top"_s;

// What the TV keys stand for while the file does not store them.
inline const QString DefaultTvHost = u"192.168.1.33"_s;
inline const QString DefaultTvPort = u"55000"_s;
inline const QString DefaultTvModel = u"D5500"_s;

} // namespace SettingsSchema
