#include "report_line.h"

#include "escaping.h"

namespace faketv {
namespace {

QByteArray quotedValue(const QByteArray &value)
{
    return '"' + escapeBytes(value) + '"';
}

} // namespace

QByteArray reportLine(const DecodeResult &result)
{
    if (!result.packet)
        return "error: " + escapeNonPrintable(result.error.toUtf8());
    const DecodedPacket &p = *result.packet;
    const QByteArray kind = p.kind == CommandKind::Text ? "text " : "key ";
    return kind + quotedValue(p.command) + " pc=" + quotedValue(p.pcAddress)
        + " mac=" + quotedValue(p.macAddress) + " name=" + quotedValue(p.name);
}

} // namespace faketv
