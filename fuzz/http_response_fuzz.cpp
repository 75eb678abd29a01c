// The HTTP answer reader on any bytes, in any pieces: the pieces never
// change where it ends up, and it keeps no more than its limits.

#include "fuzz_check.h"
#include "http_response.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the piece size, the second the body's limit.
    const std::size_t piece = 1 + data[0] % 64u;
    const std::size_t limit = 1 + data[1] * 64u;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 2), size - 2);

    HttpResponseReader whole(limit);
    whole.feed(bytes);
    HttpResponseReader pieces(limit);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        pieces.feed(bytes.substr(at, piece));
    fuzzCheck(whole.state() == pieces.state(), "the same state, whatever the pieces");
    fuzzCheck(whole.body() == pieces.body(), "the same body, whatever the pieces");
    if (const std::optional<std::string> body = whole.body())
        fuzzCheck(body->size() <= limit, "no more body than the limit");
    if (whole.state() == HttpResponseReader::State::Failed)
        fuzzCheck(!whole.body(), "a failed answer has no body");
    return 0;
}
