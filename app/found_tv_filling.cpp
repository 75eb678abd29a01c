/*
 * Builds the label a found TV is listed under, and decides what the options dialog's two address
 * fields get when a TV is filled in. PcAddressRule needs opened() before any afterFill(). It
 * replaces the PC field only while that field still holds the text it last set and that text came
 * from a fill or is a loopback address. TvFillRule fills at most once per search in first-run mode
 * and never after userEntered().
 */
#include "found_tv_filling.h"

#include "address_lookup.h"

#include <arpa/inet.h>

using namespace Qt::StringLiterals;

namespace {

// A name a TV sends can be of any length; the list stays readable.
constexpr qsizetype MaxShownLength = 40;

QString shown(const QString &told)
{
    QString text = told.simplified();
    if (text.size() <= MaxShownLength)
        return text;
    qsizetype cut = MaxShownLength - 1;
    // Truncating to cut keeps indexes up to cut - 1. If that one is a high surrogate, its low half
    // would be lost, so 40 allowed gives a cut of 39, or 38 here.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    text.truncate(cut);
    return text + u'\u2026';
}

bool isLoopback(const QString &address)
{
    const HostPlan plan = planHost(address);
    return plan.kind == HostKind::DottedQuad && (ntohl(plan.address) >> 24) == 127;
}

} // namespace

QString foundTvLabel(const FoundTv &tv)
{
    const QString name = shown(tv.name);
    const QString model = shown(tv.model);
    QString about;
    if (!name.isEmpty() && !model.isEmpty())
        about = name + u" ("_s + model + u')';
    else
        about = name.isEmpty() ? model : name;
    return about.isEmpty() ? tv.address : about + u" \u2013 "_s + tv.address;
}

void PcAddressRule::opened(const QString &fieldText)
{
    m_lastSet = fieldText;
    m_setByFill = false;
}

QString PcAddressRule::afterFill(const QString &fieldText, const FoundTv &tv)
{
    const bool untouched = fieldText == m_lastSet && (m_setByFill || isLoopback(fieldText));
    if (!untouched || tv.localAddress.isEmpty())
        return fieldText;
    m_lastSet = tv.localAddress;
    m_setByFill = true;
    return tv.localAddress;
}

TvFillRule::Outcome TvFillRule::tvFound()
{
    if (m_mode != Mode::FirstRun || m_userEntered || m_filled)
        return Outcome::None;
    m_filled = true;
    return Outcome::Fill;
}

TvFillRule::Outcome TvFillRule::finished(qsizetype tvCount)
{
    if (tvCount == 0 || m_userEntered)
        return Outcome::None;
    if (m_mode == Mode::FirstRun)
        return tvFound(); // for a TV that finished() alone told of
    if (tvCount == 1)
        return Outcome::Fill;
    return Outcome::OfferChoice;
}
