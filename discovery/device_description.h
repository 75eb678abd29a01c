#pragma once

#include "ssdp_messages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// A device's description: the HTTP exchange that fetches it and the names
// read from it. Pure: no sockets here.

// A description larger than this is read only this far.
inline constexpr qsizetype MaxDescriptionBytes = 64 * 1024;

// The GET request for url. HTTP/1.0, so that the answer is never chunked and
// ends when the device closes the connection.
QByteArray descriptionRequest(const DescriptionUrl &url);

// Whether `response` holds a whole answer already: its headers and as many
// body bytes as its Content-Length says. Without a Content-Length only the
// end of the connection tells.
bool isCompleteHttpResponse(QByteArrayView response);

// The body of a "200" answer (cut to its Content-Length; chunks joined when
// a device chunks it anyway); nothing for another status or no headers.
// What arrived counts even when the answer was cut short.
std::optional<QByteArray> httpResponseBody(QByteArrayView response);

struct DeviceNames {
    QString name; // friendlyName
    QString model; // modelName
    friend bool operator==(const DeviceNames &, const DeviceNames &) = default;
};

// Longer names are cut to this many characters.
inline constexpr qsizetype MaxDeviceNameLength = 128;

// friendlyName and modelName of the root device (not of embedded devices),
// with or without the UPnP device namespace, under any prefix. Each is one
// line of plain text: control characters (tabs, line breaks) become blanks,
// blanks are simplified. A document that is malformed or cut short gives
// what was read completely before the fault; a missing one gives empty names.
DeviceNames readDeviceNames(QByteArrayView xml);
