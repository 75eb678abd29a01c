// The fake TV's answers, read back by the program's own decoder.

#include "answer_decoder.h"
#include "tv_answers.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using faketv::AnswerMode;

namespace {

std::vector<TvAnswer> decoded(const std::string &bytes)
{
    return AnswerDecoder().feed(bytes);
}

TEST(FakeTvAnswers, EachModeSaysWhatItsNameSays)
{
    const struct {
        QString name;
        AnswerMode mode;
        std::vector<TvAnswer> now;
        std::vector<TvAnswer> later; // after the TV's user answered
        std::vector<TvAnswer> afterwards; // on a later connection
    } cases[] = {
        {u"silent"_s, AnswerMode::Silent, {}, {}, {}},
        {u"allow"_s, AnswerMode::Allow, {TvAnswer::Allowed}, {}, {TvAnswer::Allowed}},
        {u"refuse"_s, AnswerMode::Refuse, {TvAnswer::Refused}, {}, {TvAnswer::Refused}},
        {u"ask-then-allow"_s, AnswerMode::AskThenAllow, {TvAnswer::Asking}, {TvAnswer::Allowed},
            {TvAnswer::Allowed}},
        {u"ask-then-refuse"_s, AnswerMode::AskThenRefuse, {TvAnswer::Asking}, {TvAnswer::Refused},
            {TvAnswer::Refused}},
        {u"noise"_s, AnswerMode::Noise, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(faketv::parseAnswerMode(c.name.toStdString()), c.mode);
        const faketv::AnswerPlan first = faketv::answerPlan(c.mode, false);
        EXPECT_EQ(decoded(first.now), c.now);
        EXPECT_EQ(decoded(first.later), c.later);
        const faketv::AnswerPlan second = faketv::answerPlan(c.mode, true);
        EXPECT_EQ(decoded(second.now), c.afterwards);
        EXPECT_TRUE(second.later.empty());
    }
    EXPECT_FALSE(faketv::answerPlan(AnswerMode::Noise, false).now.empty());
    for (const QString &unknown : {u""_s, u"Allow"_s, u"ask"_s})
        EXPECT_EQ(faketv::parseAnswerMode(unknown.toStdString()), std::nullopt);
}

} // namespace
