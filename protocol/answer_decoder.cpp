#include "answer_decoder.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace {

constexpr std::size_t LeadSize = 1;
constexpr std::size_t LengthSize = 2;

std::size_t lengthAt(std::string_view bytes, std::size_t offset)
{
    const auto low = static_cast<unsigned char>(bytes[offset]);
    const auto high = static_cast<unsigned char>(bytes[offset + 1]);
    return std::size_t(low) | std::size_t(high) << 8;
}

} // namespace

std::optional<TvAnswer> answerOfPayload(std::string_view payload)
{
    if (payload.starts_with("\x64\x00\x01\x00"sv))
        return TvAnswer::Allowed;
    if (payload.starts_with("\x64\x00\x00\x00"sv))
        return TvAnswer::Refused;
    if (payload.starts_with('\x0A'))
        return TvAnswer::Asking;
    // The TV's question ended without the user's answer: its keys are
    // ignored just as after a refusal.
    if (payload.starts_with('\x65'))
        return TvAnswer::Refused;
    return std::nullopt;
}

std::vector<TvAnswer> AnswerDecoder::feed(std::string_view bytes)
{
    const std::string_view taken = bytes.substr(0, std::min(bytes.size(), room()));
    m_taken += taken.size();
    m_pending += taken;

    std::vector<TvAnswer> answers;
    const std::string_view pending = m_pending;
    std::size_t start = 0; // of the next frame in m_pending
    for (;;) {
        const std::size_t stringAt = start + LeadSize + LengthSize;
        if (pending.size() < stringAt)
            break;
        const std::size_t payloadLengthAt = stringAt + lengthAt(pending, stringAt - LengthSize);
        const std::size_t payloadAt = payloadLengthAt + LengthSize;
        if (pending.size() < payloadAt)
            break;
        const std::size_t end = payloadAt + lengthAt(pending, payloadLengthAt);
        if (pending.size() < end)
            break;
        if (const auto answer = answerOfPayload(pending.substr(payloadAt, end - payloadAt)))
            answers.push_back(*answer);
        start = end;
    }
    m_pending.erase(0, start);
    return answers;
}
