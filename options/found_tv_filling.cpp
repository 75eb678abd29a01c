#include "found_tv_filling.h"

#include "address_lookup.h"
#include "device_description.h"
#include "plain_text.h"

#include <arpa/inet.h>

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

QString labelOf(const FoundTv &tv, qsizetype maxLength)
{
    const QString name = shown(tv.name, maxLength);
    const QString model = shown(tv.model, maxLength);
    QString about;
    if (!name.isEmpty() && !model.isEmpty())
        about = name + u" ("_s + model + u')';
    else
        about = name.isEmpty() ? model : name;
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

TvFillRule::Outcome TvFillRule::tvFound()
{
    if (m_mode != Mode::FirstRun || m_userTouched || m_filled)
        return Outcome::None;
    m_filled = true;
    return Outcome::Fill;
}

TvFillRule::Outcome TvFillRule::finished(qsizetype tvCount)
{
    if (tvCount == 0 || m_userTouched)
        return Outcome::None;
    if (m_mode == Mode::FirstRun)
        return tvFound(); // for a TV that finished() alone told of
    if (tvCount == 1)
        return Outcome::Fill;
    return Outcome::OfferChoice;
}
