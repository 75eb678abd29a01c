// The fake TV's answers, read back by the program's own decoder.

#include "answer_decoder.h"
#include "tv_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using faketv::AnswerMode;

namespace {

std::vector<TvAnswer> decoded(const std::string &bytes)
{
    // A fresh decoder for each byte string, so nothing from one string carries into the next.
    return AnswerDecoder().feed(bytes);
}

TEST(FakeTvAnswers, EachModeSaysWhatItsNameSays)
{
    // What the first connection decodes to at once, then after the TV's user answered, and what a
    // later connection decodes to at once.
    const struct {
        std::string name;
        AnswerMode mode;
        std::vector<TvAnswer> now;
        std::vector<TvAnswer> later; // after the TV's user answered
        std::vector<TvAnswer> afterwards; // on a later connection
    } cases[] = {
        {"silent", AnswerMode::Silent, {}, {}, {}},
        {"allow", AnswerMode::Allow, {TvAnswer::Allowed}, {}, {TvAnswer::Allowed}},
        {"refuse", AnswerMode::Refuse, {TvAnswer::Refused}, {}, {TvAnswer::Refused}},
        {"ask-then-allow", AnswerMode::AskThenAllow, {TvAnswer::Asking}, {TvAnswer::Allowed},
            {TvAnswer::Allowed}},
        {"ask-then-refuse", AnswerMode::AskThenRefuse, {TvAnswer::Asking}, {TvAnswer::Refused},
            {TvAnswer::Refused}},
        {"noise", AnswerMode::Noise, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faketv::parseAnswerMode(c.name), c.mode);
        // The second argument picks the first connection (false) or a later one (true); a later
        // connection gets everything at once, with nothing left for after the TV's user answers.
        const faketv::AnswerPlan first = faketv::answerPlan(c.mode, false);
        EXPECT_EQ(decoded(first.now), c.now);
        EXPECT_EQ(decoded(first.later), c.later);
        const faketv::AnswerPlan second = faketv::answerPlan(c.mode, true);
        EXPECT_EQ(decoded(second.now), c.afterwards);
        EXPECT_TRUE(second.later.empty());
    }
    // Noise does send bytes, so its empty decodings above show the decoder reading them as no
    // answer.
    EXPECT_FALSE(faketv::answerPlan(AnswerMode::Noise, false).now.empty());
    // Names match only in full and by case: a capitalised or shortened name gives no mode.
    for (const std::string unknown : {"", "Allow", "ask"})
        EXPECT_EQ(faketv::parseAnswerMode(unknown), std::nullopt);
}

} // namespace
