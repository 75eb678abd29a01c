#pragma once

#include <optional>
#include <string>
#include <string_view>

// How long one connection attempt (name lookup included) may take before it
// is given up, in milliseconds.
inline constexpr int DefaultConnectTimeoutMs = 3000;
inline constexpr int MinConnectTimeoutMs = 100;
inline constexpr int MaxConnectTimeoutMs = 60000;

// Where the next packet goes, and how long its connection attempt may take.
struct SendTarget {
    std::string host; // UTF-8, as the settings or the command line gave it
    std::string port;
    int connectTimeoutMs = DefaultConnectTimeoutMs;
};

// A whole number (ASCII digits only) from minimum to maximum; nothing for
// any other text.
std::optional<int> parseMilliseconds(std::string_view text, int minimum, int maximum);
// A whole number of milliseconds from MinConnectTimeoutMs to
// MaxConnectTimeoutMs; nothing for any other text.
std::optional<int> parseConnectTimeout(std::string_view text);

// Asked anew for every packet, so a change of the target (an edit of the
// settings file) takes effect at the next send.
class SendTargetSource {
public:
    virtual SendTarget currentTarget() const = 0;

protected:
    ~SendTargetSource() = default;
};
