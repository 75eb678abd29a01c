#pragma once

#include <string>

// The system's description of a socket error code the sender reported,
// e.g. "No route to host"; for NoAddressError, what that code means here.
// Both programs show it: the window in a tooltip, telequill-send in its
// messages.
std::string socketErrorDescription(int errorCode);
