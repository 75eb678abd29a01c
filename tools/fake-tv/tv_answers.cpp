#include "tv_answers.h"

#include <array>
#include <cstddef>

using namespace std::string_view_literals;

namespace faketv {

namespace {

// What TVs of this family put before their payload; the PC must not rely on it.
constexpr std::string_view TvString = "iapp.samsung";

std::string allowed()
{
    return answerFrame("\x64\x00\x01\x00"sv);
}

std::string refused()
{
    return answerFrame("\x64\x00\x00\x00"sv);
}

// An acknowledgement first, as TVs send one, then the question.
std::string asking()
{
    return answerFrame("\x00\x00\x00\x00"sv) + answerFrame("\x0A\x00\x02\x00\x00\x00"sv);
}

// A web server's refusal, then bytes claiming a frame far longer than any.
std::string noise()
{
    return "HTTP/1.1 400 Bad Request\r\n\r\n" + std::string(64, '\xFF');
}

void appendLength(std::string &out, std::size_t length)
{
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>((length >> 8) & 0xFF);
}

} // namespace

std::optional<AnswerMode> parseAnswerMode(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, AnswerMode>, 6> Modes {{
        {"silent", AnswerMode::Silent},
        {"allow", AnswerMode::Allow},
        {"refuse", AnswerMode::Refuse},
        {"ask-then-allow", AnswerMode::AskThenAllow},
        {"ask-then-refuse", AnswerMode::AskThenRefuse},
        {"noise", AnswerMode::Noise},
    }};
    for (const auto &[modeName, mode] : Modes) {
        if (modeName == name)
            return mode;
    }
    return std::nullopt;
}

AnswerPlan answerPlan(AnswerMode mode, bool questionAnswered)
{
    switch (mode) {
    case AnswerMode::Silent:
        return {};
    case AnswerMode::Allow:
        return {allowed(), {}};
    case AnswerMode::Refuse:
        return {refused(), {}};
    case AnswerMode::AskThenAllow:
        return questionAnswered ? AnswerPlan {allowed(), {}} : AnswerPlan {asking(), allowed()};
    case AnswerMode::AskThenRefuse:
        return questionAnswered ? AnswerPlan {refused(), {}} : AnswerPlan {asking(), refused()};
    case AnswerMode::Noise:
        return {noise(), {}};
    }
    return {};
}

std::string answerFrame(std::string_view payload)
{
    std::string out(1, '\0');
    appendLength(out, TvString.size());
    out += TvString;
    appendLength(out, payload.size());
    out += payload;
    return out;
}

} // namespace faketv
