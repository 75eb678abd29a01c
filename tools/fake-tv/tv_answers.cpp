#include "tv_answers.h"

using namespace Qt::StringLiterals;

namespace faketv {

namespace {

// What TVs of this family put before their payload; the PC must not rely on it.
constexpr QByteArrayView TvString = "iapp.samsung";

QByteArray allowed()
{
    return answerFrame(QByteArrayView("\x64\x00\x01\x00", 4));
}

QByteArray refused()
{
    return answerFrame(QByteArrayView("\x64\x00\x00\x00", 4));
}

// An acknowledgement first, as TVs send one, then the question.
QByteArray asking()
{
    return answerFrame(QByteArrayView("\x00\x00\x00\x00", 4))
        + answerFrame(QByteArrayView("\x0A\x00\x02\x00\x00\x00", 6));
}

// A web server's refusal, then bytes claiming a frame far longer than any.
QByteArray noise()
{
    return "HTTP/1.1 400 Bad Request\r\n\r\n"_ba + QByteArray(64, '\xFF');
}

void appendLength(QByteArray &out, qsizetype length)
{
    out.append(static_cast<char>(length & 0xFF));
    out.append(static_cast<char>((length >> 8) & 0xFF));
}

} // namespace

std::optional<AnswerMode> parseAnswerMode(const QString &name)
{
    static const struct {
        QString name;
        AnswerMode mode;
    } modes[] = {
        {u"silent"_s, AnswerMode::Silent},
        {u"allow"_s, AnswerMode::Allow},
        {u"refuse"_s, AnswerMode::Refuse},
        {u"ask-then-allow"_s, AnswerMode::AskThenAllow},
        {u"ask-then-refuse"_s, AnswerMode::AskThenRefuse},
        {u"noise"_s, AnswerMode::Noise},
    };
    for (const auto &m : modes) {
        if (m.name == name)
            return m.mode;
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

QByteArray answerFrame(QByteArrayView payload)
{
    QByteArray out(1, '\0');
    appendLength(out, TvString.size());
    out.append(TvString);
    appendLength(out, payload.size());
    out.append(payload);
    return out;
}

} // namespace faketv
