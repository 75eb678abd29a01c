/*
 * Formats a decode result as one report line. An error becomes "error: " plus its escaped reason.
 * A packet becomes its kind, then the command and the three identification values, each escaped
 * and quoted.
 */
#include "report_line.h"

#include "escaping.h"

namespace faketv {
namespace {

std::string quotedValue(const std::string &value)
{
    return '"' + escapeBytes(value) + '"';
}

} // namespace

std::string reportLine(const DecodeResult &result)
{
    if (!result.packet)
        return "error: " + escapeNonPrintable(result.error);
    const DecodedPacket &p = *result.packet;
    const std::string kind = p.kind == CommandKind::Text ? "text " : "key ";
    return kind + quotedValue(p.command) + " pc=" + quotedValue(p.pcAddress)
        + " mac=" + quotedValue(p.macAddress) + " name=" + quotedValue(p.name);
}

} // namespace faketv
