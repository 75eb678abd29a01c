#pragma once

#include "ssdp_messages.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A device's description: the HTTP exchange that fetches it and the names
// read from it. Pure: no sockets here.

// A description larger than this is read only this far.
inline constexpr std::size_t MaxDescriptionBytes = 64 * 1024;

// The GET request for url. HTTP/1.0, so that the answer is never chunked and
// ends when the device closes the connection.
std::string descriptionRequest(const DescriptionUrl &url);

// A whole answer at once, through HttpResponseReader: whether it is
// complete (a fetch reads it with the reader itself, as it arrives) ...
bool isCompleteHttpResponse(std::string_view response);

// ... and the body of a "200" answer (cut to its Content-Length; chunks
// joined when a device chunks it anyway); nothing for another status, no
// head, or two different Content-Length values. What arrived counts even
// when the answer was cut short.
std::optional<std::string> httpResponseBody(std::string_view response);

struct DeviceNames {
    std::string name; // friendlyName, UTF-8
    std::string model; // modelName, UTF-8
    friend bool operator==(const DeviceNames &, const DeviceNames &) = default;
};

// Longer names are cut to this many UTF-16 units (see plainLine()).
inline constexpr std::size_t MaxDeviceNameLength = 128;

// friendlyName and modelName of the root device (not of embedded devices),
// with or without the UPnP device namespace, under any prefix. Each is one
// line of plain text (plainLine()): control characters (tabs, line breaks)
// become blanks, format characters (U+202E and the like) go, blanks are
// simplified. A document that is malformed or cut short gives
// what was read completely before the fault; a missing one gives empty names.
DeviceNames readDeviceNames(std::string_view xml);
