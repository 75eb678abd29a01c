#include "found_tv_filling.h"

#include "address_lookup.h"
#include "device_description.h"
#include "found_tv_list.h"
#include "ipv4_address.h"
#include "plain_text.h"

#include <QCoreApplication>

#include <arpa/inet.h>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// A name a TV sends can be of any length; the list stays readable.
constexpr qsizetype MaxShownLength = 40;

// No character of the name can reach the text around it: what a device
// sent is cleaned again here (a search is not the only source of a FoundTv),
// then set apart in an isolate of its own (U+2068 ... U+2069), so that even
// right-to-left letters in it cannot move the address or the other name.
QString shown(const std::string &told, qsizetype maxLength)
{
    QString text = QString::fromStdString(plainLine(told, MaxDeviceNameLength));
    if (text.isEmpty())
        return text;
    if (text.size() > maxLength) {
        qsizetype cut = maxLength - 1;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
        text += u'\u2026';
    }
    return u'\u2068' + text + u'\u2069';
}

// "‹name› (‹model›)", or the one the TV told; empty when it told neither.
QString aboutOf(const FoundTv &tv, qsizetype maxLength)
{
    const QString name = shown(tv.name, maxLength);
    const QString model = shown(tv.model, maxLength);
    if (!name.isEmpty() && !model.isEmpty())
        return name + u" ("_s + model + u')';
    return name.isEmpty() ? model : name;
}

QString labelOf(const FoundTv &tv, qsizetype maxLength)
{
    const QString about = aboutOf(tv, maxLength);
    // The address first: it is what the choice puts in the field.
    const QString address = QString::fromStdString(tv.address);
    return about.isEmpty() ? address : address + u" \u2013 "_s + about;
}

bool isLoopback(const QString &address)
{
    const HostPlan plan = planHost(address.toStdString());
    return plan.kind == HostKind::DottedQuad && (ntohl(plan.address) >> 24) == 127;
}

} // namespace

QString foundTvLabel(const FoundTv &tv)
{
    return labelOf(tv, MaxShownLength);
}

QString foundTvToolTip(const FoundTv &tv)
{
    return labelOf(tv, qsizetype(MaxDeviceNameLength));
}

bool comesBefore(const FoundTv &a, const FoundTv &b)
{
    // As the list offers them. Addresses that are no dotted quad (none come
    // from a search) go last.
    const auto key = [](const FoundTv &tv) {
        const std::optional<Ipv4> number = parseIpv4(tv.address);
        return std::tuple(
            !namesATv(tv), !number.has_value(), number.value_or(0), std::string_view(tv.address));
    };
    return key(a) < key(b);
}

const FoundTv &preferredTv(const QList<FoundTv> &tvs)
{
    return *std::ranges::min_element(tvs, comesBefore);
}

QString foundTvNote(const FoundTv *filled, qsizetype foundCount)
{
    const auto tr = [](const char *text, qsizetype n = -1) {
        return QCoreApplication::translate("TvFinder", text, nullptr, int(n));
    };
    if (!filled) {
        return foundCount > 1
            ? tr("<a href=\"choose\">Choose one of the %n TVs found</a>", foundCount)
            : QString();
    }
    QString about = aboutOf(*filled, MaxShownLength);
    if (about.isEmpty())
        about = tr("a TV that gave no name");
    const QString filledIn = tr("Filled in: %1").arg(about.toHtmlEscaped());
    if (foundCount <= 1)
        return filledIn;
    // English has no plural form without a translation loaded: one is said apart.
    if (foundCount == 2)
        return tr("%1 \u2013 <a href=\"choose\">1 other TV found</a>").arg(filledIn);
    return tr("%1 \u2013 <a href=\"choose\">%n other TVs found</a>", foundCount - 1).arg(filledIn);
}

void PcAddressRule::opened(const QString &fieldText, bool programSet)
{
    m_lastSet = fieldText;
    m_setByProgram = programSet;
}

QString PcAddressRule::afterFill(const QString &fieldText, const FoundTv &tv)
{
    const bool untouched = fieldText == m_lastSet && (m_setByProgram || isLoopback(fieldText));
    if (!untouched || tv.localAddress.empty())
        return fieldText;
    m_lastSet = QString::fromStdString(tv.localAddress);
    m_setByProgram = true;
    return m_lastSet;
}

TvFillRule::Outcome TvFillRule::tvFound(const FoundTv &tv)
{
    if (m_mode != Mode::FirstRun || m_userTouched)
        return Outcome::None;
    if (m_filled && !comesBefore(tv, *m_filled))
        return Outcome::None;
    m_filled = tv;
    return Outcome::Fill;
}

TvFillRule::Outcome TvFillRule::finished(const QList<FoundTv> &tvs)
{
    if (tvs.isEmpty() || m_userTouched)
        return Outcome::None;
    if (m_mode == Mode::FirstRun) // for a TV that finished() alone told of
        return tvFound(preferredTv(tvs));
    if (tvs.size() == 1)
        return Outcome::Fill;
    return Outcome::OfferChoice;
}
