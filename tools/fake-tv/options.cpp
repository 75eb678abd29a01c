/*
 * Turns the raw command-line strings into Options. It checks host, port, answer mode and question
 * delay in that sequence and returns at the first bad value, with a message that quotes the raw
 * text. Numbers go through a private reader that trims blanks, accepts one optional sign, insists
 * on ASCII digits only and then checks the range.
 */
#include "options.h"
#include "trimmed.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace faketv {
namespace {

// A decimal integer in [min, max]: optional sign, then ASCII digits only.
std::optional<std::int64_t> integer(std::string_view text, std::int64_t min, std::int64_t max)
{
    std::string_view digits = trimmed(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Rejecting a lone sign, an empty value or any other character here keeps from_chars from
    // stopping early at something like "12x".
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    // from_chars takes no sign itself, which is why the sign was stripped above. A digit run too
    // large for int64 fails here with result_out_of_range.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // For example, " +8080 " becomes 8080. "-5" with a minimum of 0 parses but fails the range
    // check below.
    value = negative ? -value : value;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

CheckedOptions checkOptions(const Arguments &arguments)
{
    Options options;
    options.reset = arguments.reset;
    const auto address = SocketAddress::parse(arguments.host);
    if (!address)
        return {std::nullopt, "not an IP address: " + arguments.host};
    options.address = *address;
    // Unsigned as toUInt() reads it: even "-0" is no port number.
    const auto port = arguments.port.find('-') == std::string::npos
        ? integer(arguments.port, 0, std::numeric_limits<std::uint16_t>::max())
        : std::nullopt;
    if (!port)
        return {std::nullopt, "not a port number: " + arguments.port};
    options.address.setPort(static_cast<std::uint16_t>(*port));
    const auto answer = parseAnswerMode(arguments.answer);
    if (!answer)
        return {std::nullopt, "not an answer mode: " + arguments.answer};
    options.answer = *answer;
    const auto delay
        = integer(arguments.questionDelay, 0, std::numeric_limits<std::int32_t>::max());
    if (!delay)
        return {std::nullopt, "not a number of milliseconds: " + arguments.questionDelay};
    options.questionDelay = std::chrono::milliseconds(*delay);
    return {options, {}};
}

} // namespace faketv
