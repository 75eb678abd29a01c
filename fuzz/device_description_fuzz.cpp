// The description reader on any bytes: names are one line each, no longer
// than their limit, valid UTF-8 with no control, format or separator
// character, and no blank at either end.

#include "device_description.h"
#include "fuzz_check.h"
#include "plain_text.h"

#include <cstdint>

namespace {

// Counts UTF-16 units and checks the UTF-8 on the way: plainLine() may
// hand back only what it would keep unchanged.
bool isPlain(const std::string &text, std::size_t &units)
{
    units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead < 0x20 || lead == 0x7F || i + length > text.size())
            return false;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return !text.starts_with(' ') && !text.ends_with(' ') && text.find("  ") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view xml(reinterpret_cast<const char *>(data), size);
    const DeviceNames names = readDeviceNames(xml);
    for (const std::string &name : {names.name, names.model}) {
        std::size_t units = 0;
        fuzzCheck(isPlain(name, units), "one line of UTF-8 without control characters");
        fuzzCheck(units <= MaxDeviceNameLength, "a name within its limit");
        fuzzCheck(plainLine(name, MaxDeviceNameLength) == name, "a name cleaned once stays so");
    }
    return 0;
}
