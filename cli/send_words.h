#pragma once

#include <string>

// How telequill-send's messages name a TV and an error: the host as the
// settings gave it with its control characters written out, and the
// system's words for an error number.
std::string hostForMessage(const std::string &host);
std::string errorForMessage(int errorCode);
