#pragma once

#include <string>
#include <string_view>

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the
// bytes as they stand: the TV decodes every identity and command field so.
std::string base64Encode(std::string_view bytes);
