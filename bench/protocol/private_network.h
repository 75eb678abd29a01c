#pragma once

#include <string>

// Moves this process into a network namespace of its own that holds only a
// running loopback device, so that nothing it sends can leave the machine.
// As root a network namespace is enough; otherwise a user namespace comes
// with it. Call before any thread starts. Returns why it failed, or "".
std::string enterPrivateNetwork();
