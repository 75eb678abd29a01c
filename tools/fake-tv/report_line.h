#pragma once

#include "packet_decoder.h"

#include <string>

namespace faketv {

// The fake TV's one output line for one connection, without the line break:
//   key "KEY_MUTE" pc="192.168.1.34" mac="00-11-22-33-44-55" name="Vornek Telequill"
//   text "develop" pc="..." mac="..." name="..."
//   error: <reason>
// Values are escaped with escapeBytes() and reasons with escapeNonPrintable(),
// so the line is plain printable ASCII.
std::string reportLine(const DecodeResult &result);

} // namespace faketv
