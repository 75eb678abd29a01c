/*
 * Builds the normal and shifted caption tables, indexed by TVKButton. MakeCaptions gives each
 * member below vkbClear a one-character view into its head string, then copies the shared tail
 * from vkbClear onward, so the two tables differ only below vkbClear.
 */
#include "keyboard_captions.h"

using namespace std::string_view_literals;

namespace {

// From vkbClear on, both modes share the same captions.
constexpr std::array<std::string_view, kVKButtonCount - vkbClear> kCommonTail = {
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
constexpr std::string_view kNormalHead = " 0123456789abcdefghijklmnopqrstuvwxyz-=/;'[],.\\"sv;
constexpr std::string_view kShiftedHead = " )!@#$%^&*(ABCDEFGHIJKLMNOPQRSTUVWXYZ_+?:\"{}<>|"sv;
// Each head needs one character per member before vkbClear (47); otherwise every caption after a
// mismatch would land on the wrong button.
static_assert(kNormalHead.size() == vkbClear && kShiftedHead.size() == vkbClear);

constexpr TVKCaptions MakeCaptions(std::string_view head)
{
    TVKCaptions captions {};
    for (std::size_t i = 0; i < head.size(); ++i)
        captions[i] = head.substr(i, 1);
    for (std::size_t i = 0; i < kCommonTail.size(); ++i)
        captions[vkbClear + i] = kCommonTail[i];
    return captions;
}

} // namespace

const TVKCaptions NormalCaptions = MakeCaptions(kNormalHead);
const TVKCaptions ShiftedCaptions = MakeCaptions(kShiftedHead);
