#include "device_description.h"

#include "http_response.h"
#include "plain_text.h"

#include <expat.h>

#include <algorithm>
#include <memory>

namespace {

constexpr std::string_view DeviceNamespace = "urn:schemas-upnp-org:device-1-0";
// Between a name's namespace and its local part in what expat reports: no
// URI or name holds a line feed that the parser would leave unnormalised.
constexpr char NamespaceSeparator = '\n';

// The names read so far, and where in the document the parser is.
struct NameReading {
    XML_Parser parser = nullptr;
    DeviceNames names;
    bool nameRead = false;
    bool modelRead = false;
    int depth = 0; // elements open
    int matched = 0; // how many of them, from the top, are <root> and its <device>
    std::string *collecting = nullptr; // the name whose text is arriving
    int collectingDepth = 0; // its element's depth: text of its children is skipped
    std::string text;
};

// One line of plain text, as short as a name may be: it goes into the fields
// of a line-per-TV listing and beside an address in a list.
std::string cleanName(std::string_view text)
{
    return plainLine(text, MaxDeviceNameLength);
}

bool isDeviceElement(std::string_view qualified, std::string_view name)
{
    const std::size_t separator = qualified.rfind(NamespaceSeparator);
    if (separator == std::string_view::npos)
        return qualified == name;
    return qualified.substr(separator + 1) == name
        && qualified.substr(0, separator) == DeviceNamespace;
}

void XMLCALL onStart(void *data, const XML_Char *element, const XML_Char **)
{
    auto &reading = *static_cast<NameReading *>(data);
    const int depth = reading.depth++;
    if (reading.collecting || reading.matched != depth)
        return;
    if (depth == 0 && isDeviceElement(element, "root")) {
        reading.matched = 1;
    } else if (depth == 1 && isDeviceElement(element, "device")) {
        reading.matched = 2;
    } else if (depth == 2) {
        if (isDeviceElement(element, "friendlyName") && !reading.nameRead)
            reading.collecting = &reading.names.name;
        else if (isDeviceElement(element, "modelName") && !reading.modelRead)
            reading.collecting = &reading.names.model;
        reading.collectingDepth = reading.depth;
        reading.text.clear();
    }
}

void XMLCALL onEnd(void *data, const XML_Char *)
{
    auto &reading = *static_cast<NameReading *>(data);
    --reading.depth;
    reading.matched = std::min(reading.matched, reading.depth);
    if (!reading.collecting || reading.depth + 1 != reading.collectingDepth)
        return;
    // Whole only now: a fault inside the element leaves the name unread.
    *reading.collecting = cleanName(reading.text);
    (reading.collecting == &reading.names.name ? reading.nameRead : reading.modelRead) = true;
    reading.collecting = nullptr;
    if (reading.nameRead && reading.modelRead)
        XML_StopParser(reading.parser, XML_FALSE);
}

void XMLCALL onText(void *data, const XML_Char *text, int length)
{
    auto &reading = *static_cast<NameReading *>(data);
    if (reading.collecting && reading.depth == reading.collectingDepth)
        reading.text.append(text, static_cast<std::size_t>(length));
}

// A description declares no entities: one that does is refused whole, so
// that no definition can expand beyond the document (a billion laughs) or
// point outside it.
void XMLCALL onEntityDeclaration(void *data, const XML_Char *, int, const XML_Char *, int,
    const XML_Char *, const XML_Char *, const XML_Char *, const XML_Char *)
{
    XML_StopParser(static_cast<NameReading *>(data)->parser, XML_FALSE);
}

// An entity that is not expanded (declared in a DTD that is not read) is
// refused like a declared one, rather than dropped from the text.
void XMLCALL onSkippedEntity(void *data, const XML_Char *, int)
{
    XML_StopParser(static_cast<NameReading *>(data)->parser, XML_FALSE);
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

} // namespace

std::string descriptionRequest(const DescriptionUrl &url)
{
    std::string request = "GET " + url.target + " HTTP/1.0\r\nHost: ";
    request += ipv4Text(url.host);
    if (url.port != 80)
        request += ':' + std::to_string(url.port);
    request += "\r\nConnection: close\r\n\r\n";
    return request;
}

bool isCompleteHttpResponse(std::string_view response)
{
    HttpResponseReader reader(MaxDescriptionBytes);
    return reader.feed(response) == HttpResponseReader::State::Complete;
}

std::optional<std::string> httpResponseBody(std::string_view response)
{
    HttpResponseReader reader(MaxDescriptionBytes);
    reader.feed(response);
    return reader.body();
}

DeviceNames readDeviceNames(std::string_view xml)
{
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(
        XML_ParserCreateNS(nullptr, NamespaceSeparator));
    if (!parser)
        return {};
    NameReading reading;
    reading.parser = parser.get();
    XML_SetUserData(parser.get(), &reading);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    XML_SetSkippedEntityHandler(parser.get(), onSkippedEntity);
    // No external DTD or entity is ever read: no handler for them is set.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    const std::string_view read = xml.substr(0, MaxDescriptionBytes);
    // A fault ends the reading; what was read whole before it counts.
    XML_Parse(parser.get(), read.data(), static_cast<int>(read.size()), XML_TRUE);
    return reading.names;
}
