// telequill-send's command line with any arguments: whatever a message
// echoes of them is UTF-8 without a control character, so no argument can
// move the cursor, clear the screen or retitle the terminal it is shown on.

#include "address_lookup.h"
#include "fuzz_check.h"
#include "send_arguments.h"
#include "send_command.h"
#include "value_text.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a terminal shows as it is: valid UTF-8, nothing it acts on.
bool showable(const std::string &message)
{
    return !holdsControlCharacter(message)
        && valueText(message, std::numeric_limits<std::size_t>::max()) == message;
}

// Arguments bounded in number: getopt_long's work grows with each.
constexpr std::size_t MaxArguments = 64;

std::vector<std::string> splitAtZeros(std::string_view input)
{
    std::vector<std::string> arguments;
    for (std::size_t start = 0; arguments.size() < MaxArguments;) {
        const std::size_t zero = input.find('\0', start);
        arguments.emplace_back(input.substr(start, zero - start));
        if (zero == std::string_view::npos)
            break;
        start = zero + 1;
    }
    return arguments;
}

} // namespace

// Input: the arguments, each ended by a zero byte (as the system hands them).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const SendArguments parsed = parseSendArguments(splitAtZeros(input));
    fuzzCheck(showable(parsed.error), "a usage error shows no control character");
    // (--help and the other questions answer even after a usage error.)
    fuzzCheck(parsed.action != SendArguments::Action::UsageError || !parsed.error.empty(),
        "a usage error says what is wrong");
    for (const SendItem &item : parsed.options.items)
        fuzzCheck(
            showable(sendItemLabel(item)), "a key or text is named without control characters");
    return 0;
}
