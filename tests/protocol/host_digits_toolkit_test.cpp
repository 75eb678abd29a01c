// The core's table of digits against the window's toolkit, code point by
// code point: a host text that begins with a digit of any script is read as
// an address in telequill-send as in the window, and a new Unicode version
// in the toolkit shows up here.

#include "address_lookup.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

namespace {

std::string utf8(char32_t c)
{
    return QString::fromUcs4(&c, 1).toStdString();
}

TEST(HostPlan, ReadsALeadingDigitAsTheToolkitDoes)
{
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF && mismatches < 10; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || QChar::category(c) == QChar::Other_Control)
            continue; // no UTF-8, or no address at all: see the core's tests
        // Never a dotted quad, so a leading digit gives no address.
        const HostKind expected = QChar::isDigit(c) ? HostKind::NoAddress : HostKind::Name;
        if (planHost(utf8(c) + "tv").kind != expected) {
            ++mismatches;
            ADD_FAILURE() << "U+" << std::hex << std::uint32_t(c);
        }
    }
}

} // namespace
