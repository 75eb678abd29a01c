/*
 * Formats six-byte hardware addresses as text and searches interfaces in turn for the first one
 * that is not all zeros.
 */
#include "mac_search.h"

std::string formatMac(const MacAddress &mac)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : mac) {
        if (!text.empty())
            text += '-';
        // The high nibble comes first, so 0x1A gives "1A".
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

std::string findMacAddress(std::size_t listedCount, const MacQueryFunction &query)
{
    std::string text;
    std::size_t index = 0;
    do {
        const MacQuery answer = query(index);
        if (answer.ok)
            text = formatMac(answer.mac);
        ++index;
    } while (index < listedCount && text == ZeroMacText);
    return text;
}

std::string findMacAddress(std::span<const MacQuery> answers)
{
    return findMacAddress(answers.size(), [answers](std::size_t index) {
        return index < answers.size() ? answers[index] : MacQuery {};
    });
}
