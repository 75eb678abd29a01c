#pragma once

#include "tv_answer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one answer frame's payload says; nothing for a payload that is no
// answer about this PC (an acknowledgement we do not need).
std::optional<TvAnswer> answerOfPayload(std::string_view payload);

// Takes apart what the TV sends back on a packet's connection, in whatever
// pieces it arrives. Its frames are laid out like the ones we send: a lead
// byte, a 16-bit little-endian length and a string, a 16-bit little-endian
// length and a payload. The lead byte and the string differ between TV
// models, so only the payload counts. Written by hand: no library knows
// this framing.
class AnswerDecoder {
public:
    // No more is taken from one connection; whatever follows is never read.
    static constexpr std::size_t MaxAnswerBytes = 4096;

    // The answers of the frames these bytes complete, in order. Bytes past
    // MaxAnswerBytes are ignored.
    std::vector<TvAnswer> feed(std::string_view bytes);
    // How many more bytes feed() takes.
    std::size_t room() const { return MaxAnswerBytes - m_taken; }

private:
    std::string m_pending; // the start of a frame not yet complete
    std::size_t m_taken = 0;
};
