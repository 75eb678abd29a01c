/*
 * Builds the two caption tables at start-up. Each head string gives one single-character caption
 * to every button before Clear, and every button from Clear on takes its caption from the shared
 * tail.
 */
#include "keyboard_captions.h"

using namespace std::string_view_literals;

namespace {

// From Clear on, both modes share the same captions.
constexpr std::size_t ClearIndex = indexOf(KeyboardButton::Clear);
constexpr std::array<std::string_view, ButtonCount - ClearIndex> CommonTail = {
    "Clear "sv,
    "   Space   "sv,
    "Backspace"sv,
    "About"sv,
    "    Shift    "sv,
    "Close "sv,
    "www."sv,
    ".com"sv,
    "SMARTHUP"sv,
    "MENU"sv,
    "PRE-CH"sv,
    "    ENTER    "sv,
    "VOLDOWN"sv,
    "VOLUP"sv,
    "CHUP"sv,
    "CHDOWN"sv,
    "  TOOLS  "sv,
    " UP "sv,
    "    INFO    "sv,
    "LEFT"sv,
    "RIGHT"sv,
    " RETURN "sv,
    "DOWN"sv,
    "  EXIT  "sv,
    "  Mute  "sv,
    "  Ch List   "sv,
};

// Reserved, 0..9, a..z, then the ten punctuation members (never placed).
constexpr std::string_view NormalHead = " 0123456789abcdefghijklmnopqrstuvwxyz-=/;'[],.\\"sv;
// Matches NormalHead position for position: Digit1 is '1' normally and '!' shifted, and A is 'a'
// and 'A'.
constexpr std::string_view ShiftedHead = " )!@#$%^&*(ABCDEFGHIJKLMNOPQRSTUVWXYZ_+?:\"{}<>|"sv;
// Holds each head to exactly one character per button before Clear, so makeCaptions leaves no head
// cell empty.
static_assert(NormalHead.size() == ClearIndex && ShiftedHead.size() == ClearIndex);

constexpr CaptionTable makeCaptions(std::string_view head)
{
    CaptionTable captions {};
    for (std::size_t i = 0; i < head.size(); ++i)
        captions[i] = head.substr(i, 1);
    for (std::size_t i = 0; i < CommonTail.size(); ++i)
        captions[ClearIndex + i] = CommonTail[i];
    return captions;
}

} // namespace

const CaptionTable NormalCaptions = makeCaptions(NormalHead);
const CaptionTable ShiftedCaptions = makeCaptions(ShiftedHead);
