#pragma once

// What the TV answered on a packet's connection about this PC.
enum class TvAnswer {
    Allowed, // the TV takes this PC's keys
    Refused, // the TV ignores this PC's keys until the user allows it again
    Asking, // the TV shows its user a question; the final answer follows
};
