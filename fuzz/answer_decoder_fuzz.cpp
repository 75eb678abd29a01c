// The answer decoder on any bytes, in any pieces: the pieces never change
// the answers, and no more than its room is ever taken.

#include "answer_decoder.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks where the rest is cut in two.
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t cut = std::min<std::size_t>(data[0] * 17u, bytes.size());

    AnswerDecoder whole;
    const std::vector<TvAnswer> answers = whole.feed(bytes);
    AnswerDecoder pieces;
    std::vector<TvAnswer> pieceAnswers = pieces.feed(bytes.substr(0, cut));
    const std::vector<TvAnswer> rest = pieces.feed(bytes.substr(cut));
    pieceAnswers.insert(pieceAnswers.end(), rest.begin(), rest.end());
    fuzzCheck(answers == pieceAnswers, "the same answers, whatever the pieces");
    fuzzCheck(whole.room()
            == AnswerDecoder::MaxAnswerBytes
                - std::min(bytes.size(), AnswerDecoder::MaxAnswerBytes),
        "the room shrinks by what is taken, down to none");
    return 0;
}
