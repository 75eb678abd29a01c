// The SSDP answer reader on any datagram from any sender: an answer's
// LOCATION is one of its own header values, and a description URL taken
// from it is never on the PC itself, never on the port searched for, and
// names no host but the sender.

#include "answer_filter.h"
#include "fuzz_check.h"
#include "ssdp_messages.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first four bytes pick the sender; two more the port searched.
    if (size < 6)
        return 0;
    Ipv4 sender = 0;
    std::memcpy(&sender, data, 4);
    const auto searched = static_cast<std::uint16_t>(data[4] << 8 | data[5]);
    const std::string_view datagram(reinterpret_cast<const char *>(data + 6), size - 6);
    const std::vector<InterfaceAddress> own {
        {"eth0", sender ^ 1, 0xFFFFFF00}, {"eth1", 0x0A4D0002, 0xFFFF0000}};

    const std::optional<SsdpAnswer> answer = parseSsdpAnswer(datagram);
    if (!answer)
        return 0;
    fuzzCheck(answer->location.size() < datagram.size(), "LOCATION comes from the datagram");
    fuzzCheck(datagram.find(answer->location) != std::string_view::npos,
        "LOCATION is one of the datagram's values");

    const std::optional<DescriptionUrl> url = descriptionUrl(answer->location, sender);
    if (url) {
        fuzzCheck(url->host == sender, "only the sender serves its description");
        fuzzCheck(url->port != 0, "a port to connect to");
        fuzzCheck(url->target.starts_with('/'), "a path to ask for");
        fuzzCheck(url->target.find_first_of(std::string_view("\r\n \0", 4)) == std::string::npos,
            "nothing that would break the request line");
    }
    const std::optional<DescriptionUrl> fetched
        = descriptionToFetch(answer->location, sender, searched, own);
    if (fetched) {
        fuzzCheck(fetched == url, "what is fetched is what the answer named");
        fuzzCheck(fetched->port != searched, "never the port searched for");
        for (const InterfaceAddress &interface : own)
            fuzzCheck(fetched->host != interface.address, "never the PC itself");
    }
    return 0;
}
