#pragma once

#include <string>

// The system's description of a socket error code the sender reported,
// e.g. "No route to host"; for the host text's and lookup's own errors
// (send_steps.h), what they mean here.
// Both programs show it: the window in a tooltip, telequill-send in its
// messages.
std::string socketErrorDescription(int errorCode);
