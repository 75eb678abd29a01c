#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace faketv {

// Outcome of a strict Base64 decode. On failure `bytes` is empty, `errorIndex`
// is the index of the offending letter within the text and `problem` says
// what is wrong with it.
struct Base64Result {
    bool ok = false;
    std::string bytes;
    std::size_t errorIndex = 0;
    std::string problem;
};

// Decodes RFC 4648 Base64 and accepts only its canonical form: alphabet
// A-Z a-z 0-9 + /, a length that is a multiple of 4, "=" only as final
// padding, and zero bits in the part of the last letter that padding leaves
// unused. Anything a sloppy encoder could get away with is refused, because
// the fake TV exists to catch such encoders. Written here rather than taken
// from a library: the standard library has no Base64, the lenient decoders
// elsewhere accept exactly what this one must refuse, and the program's own
// encoder is what it judges.
Base64Result decodeStrictBase64(std::string_view text);

} // namespace faketv
