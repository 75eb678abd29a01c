#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace faketv {

// How the fake TV answers a connection about the PC that sends to it, the
// way a real TV does on its first frame.
enum class AnswerMode {
    Silent, // says nothing, like a TV that never answers
    Allow, // this PC is allowed
    Refuse, // this PC is refused
    AskThenAllow, // asks its user, who allows the PC after a while
    AskThenRefuse, // asks its user, who refuses the PC after a while
    Noise, // bytes that are no answer at all
};

// "silent", "allow", "refuse", "ask-then-allow", "ask-then-refuse", "noise".
std::optional<AnswerMode> parseAnswerMode(std::string_view name);

// What one connection gets: `now` as soon as the PC's bytes arrive, `later`
// once the user on the TV answered its question. Once the question was
// answered, the TV remembers: every later connection gets the answer at once.
struct AnswerPlan {
    std::string now;
    std::string later;
};
AnswerPlan answerPlan(AnswerMode mode, bool questionAnswered);

// One answer frame, laid out like the PC's frames: lead byte, 16-bit
// little-endian length and string, 16-bit little-endian length and payload.
std::string answerFrame(std::string_view payload);

} // namespace faketv
