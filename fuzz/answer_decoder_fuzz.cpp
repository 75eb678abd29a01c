// The answer decoder on any bytes, in any pieces: the pieces never change
// the answers, and no more than its room is ever taken.

#include "answer_decoder.h"
#include "fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks where the rest is cut in two.
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype cut = std::min<qsizetype>(data[0] * 17, bytes.size());

    AnswerDecoder whole;
    const QList<TvAnswer> answers = whole.feed(bytes);
    AnswerDecoder pieces;
    QList<TvAnswer> pieceAnswers = pieces.feed(bytes.first(cut));
    pieceAnswers += pieces.feed(bytes.sliced(cut));
    fuzzCheck(answers == pieceAnswers, "the same answers, whatever the pieces");
    fuzzCheck(whole.room() == std::max<qsizetype>(0, AnswerDecoder::MaxAnswerBytes - bytes.size()),
        "the room shrinks by what is taken, down to none");
    return 0;
}
