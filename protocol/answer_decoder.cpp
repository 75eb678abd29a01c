#include "answer_decoder.h"

namespace {

constexpr qsizetype LeadSize = 1;
constexpr qsizetype LengthSize = 2;

qsizetype lengthAt(const QByteArray &bytes, qsizetype offset)
{
    const auto low = static_cast<unsigned char>(bytes[offset]);
    const auto high = static_cast<unsigned char>(bytes[offset + 1]);
    return low | (high << 8);
}

} // namespace

std::optional<TvAnswer> answerOfPayload(QByteArrayView payload)
{
    if (payload.startsWith(QByteArrayView("\x64\x00\x01\x00", 4)))
        return TvAnswer::Allowed;
    if (payload.startsWith(QByteArrayView("\x64\x00\x00\x00", 4)))
        return TvAnswer::Refused;
    if (payload.startsWith('\x0A'))
        return TvAnswer::Asking;
    // The TV's question ended without the user's answer: its keys are
    // ignored just as after a refusal.
    if (payload.startsWith('\x65'))
        return TvAnswer::Refused;
    return std::nullopt;
}

QList<TvAnswer> AnswerDecoder::feed(QByteArrayView bytes)
{
    const QByteArrayView taken = bytes.first(std::min(bytes.size(), room()));
    m_taken += taken.size();
    m_pending.append(taken);

    QList<TvAnswer> answers;
    qsizetype start = 0; // of the next frame in m_pending
    for (;;) {
        const qsizetype stringAt = start + LeadSize + LengthSize;
        if (m_pending.size() < stringAt)
            break;
        const qsizetype payloadLengthAt = stringAt + lengthAt(m_pending, stringAt - LengthSize);
        const qsizetype payloadAt = payloadLengthAt + LengthSize;
        if (m_pending.size() < payloadAt)
            break;
        const qsizetype end = payloadAt + lengthAt(m_pending, payloadLengthAt);
        if (m_pending.size() < end)
            break;
        const QByteArrayView payload = QByteArrayView(m_pending).sliced(payloadAt, end - payloadAt);
        if (const auto answer = answerOfPayload(payload))
            answers << *answer;
        start = end;
    }
    m_pending.remove(0, start);
    return answers;
}
