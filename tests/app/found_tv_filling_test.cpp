/*
 * Tests three pieces that fill in the options from a TV the search found. foundTvLabel turns a
 * FoundTv into the text shown for it. PcAddressRule decides whether the PC address field takes the
 * address that reaches the TV. TvFillRule decides, for each search event, whether to fill in a TV,
 * offer a choice or do nothing. Each test walks a table of cases under SCOPED_TRACE, so a failure
 * names its case.
 */
#include "found_tv_filling.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds a TV on port 55000 with the two middle fields left empty; localAddress defaults to the
// PC's address on the 192.168.1.x network used throughout.
FoundTv tvAt(const QString &address, const QString &localAddress = u"192.168.1.10"_s)
{
    return {address, 55000, {}, {}, localAddress};
}

TEST(FoundTvLabel, ShowsWhatTheTvToldBeforeItsAddress)
{
    // Fifty characters is past the cut: the expected label keeps 39 of them plus the ellipsis, so
    // 40 characters show, while a name of exactly 40 passes whole.
    const QString longName(50, u'x');
    // A character outside the BMP across the cut is dropped whole.
    const QString wideAtCut = QString(38, u'y') + u"\U0001F4FA"_s + u"tail"_s;
    // Expected shapes: name and model give "name (model) – address", one of them gives just that
    // one, neither gives the bare address. Runs of blanks, tabs and line breaks fold into one
    // space and are trimmed from the ends.
    const struct {
        QString name;
        QString model;
        QString label;
    } cases[] = {
        {u"Living room"_s, u"UE40D5500"_s, u"Living room (UE40D5500) \u2013 192.168.1.20"_s},
        {u"Living room"_s, u""_s, u"Living room \u2013 192.168.1.20"_s},
        {u""_s, u"UE40D5500"_s, u"UE40D5500 \u2013 192.168.1.20"_s},
        {u""_s, u""_s, u"192.168.1.20"_s},
        {u"  \t "_s, u"\n"_s, u"192.168.1.20"_s}, // blanks tell nothing
        {u" Living\n  room "_s, u"UE40\tD5500"_s,
            u"Living room (UE40 D5500) \u2013 192.168.1.20"_s},
        {u"Tom & Jerry"_s, u""_s, u"Tom & Jerry \u2013 192.168.1.20"_s},
        {longName, u""_s, QString(39, u'x') + u"\u2026 \u2013 192.168.1.20"_s},
        {QString(40, u'x'), u""_s, QString(40, u'x') + u" \u2013 192.168.1.20"_s},
        {wideAtCut, u""_s, QString(38, u'y') + u"\u2026 \u2013 192.168.1.20"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        FoundTv tv = tvAt(u"192.168.1.20"_s);
        tv.name = c.name;
        tv.model = c.model;
        EXPECT_EQ(foundTvLabel(tv), c.label);
    }
}

// A field is replaced only when it still holds what it held on opening, that text is a full dotted
// address in 127/8, and the TV's local address is known. Short forms, names, an edited field and
// an empty local address all keep what the field holds.
TEST(PcAddressRule, TakesTheAddressThatReachesTheTvOnlyForAnUntouchedLoopbackAddress)
{
    const struct {
        const char *name;
        QString opened;
        QString now;
        QString localAddress;
        QString after;
    } cases[] = {
        {"Debian's host name address", u"127.0.1.1"_s, u"127.0.1.1"_s, u"192.168.1.10"_s,
            u"192.168.1.10"_s},
        {"loopback itself", u"127.0.0.1"_s, u"127.0.0.1"_s, u"10.0.0.2"_s, u"10.0.0.2"_s},
        {"top of 127/8", u"127.255.255.254"_s, u"127.255.255.254"_s, u"10.0.0.2"_s, u"10.0.0.2"_s},
        {"an address on the network", u"192.168.1.34"_s, u"192.168.1.34"_s, u"192.168.1.10"_s,
            u"192.168.1.34"_s},
        {"just past 127/8", u"128.0.0.1"_s, u"128.0.0.1"_s, u"10.0.0.2"_s, u"128.0.0.1"_s},
        {"edited by the user", u"127.0.1.1"_s, u"10.9.8.7"_s, u"192.168.1.10"_s, u"10.9.8.7"_s},
        {"edited to another loopback address", u"127.0.1.1"_s, u"127.0.0.1"_s, u"192.168.1.10"_s,
            u"127.0.0.1"_s},
        {"a name", u"localhost"_s, u"localhost"_s, u"192.168.1.10"_s, u"localhost"_s},
        {"short form", u"127.1"_s, u"127.1"_s, u"192.168.1.10"_s, u"127.1"_s},
        {"empty", u""_s, u""_s, u"192.168.1.10"_s, u""_s},
        {"the way to the TV unknown", u"127.0.1.1"_s, u"127.0.1.1"_s, u""_s, u"127.0.1.1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PcAddressRule rule;
        rule.opened(c.opened);
        EXPECT_EQ(rule.afterFill(c.now, tvAt(u"192.168.1.20"_s, c.localAddress)), c.after);
    }
}

TEST(PcAddressRule, FollowsTheTvFilledInUntilTheUserEditsIt)
{
    PcAddressRule rule;
    rule.opened(u"127.0.1.1"_s);
    const QString first = rule.afterFill(u"127.0.1.1"_s, tvAt(u"192.168.1.20"_s));
    EXPECT_EQ(first, u"192.168.1.10"_s);
    // A TV on the PC's other network: the address on that network.
    const QString second = rule.afterFill(first, tvAt(u"10.0.0.20"_s, u"10.0.0.2"_s));
    EXPECT_EQ(second, u"10.0.0.2"_s);
    EXPECT_EQ(rule.afterFill(u"10.0.0.3"_s, tvAt(u"192.168.1.20"_s)), u"10.0.0.3"_s);

    // Opened anew: what an earlier opening filled in is the file's now.
    rule.opened(u"192.168.1.10"_s);
    EXPECT_EQ(
        rule.afterFill(u"192.168.1.10"_s, tvAt(u"10.0.0.20"_s, u"10.0.0.2"_s)), u"192.168.1.10"_s);
}

using Mode = TvFillRule::Mode;
using Outcome = TvFillRule::Outcome;

// Events of a scripted run; only TvFound and Finished return an outcome to check.
enum class Event { SearchStarted, UserEntered, TvFound, Finished };

struct Step {
    Event event;
    Outcome expected = Outcome::None; // of TvFound and Finished
    qsizetype tvCount = 0; // of Finished
};

// A TvFound step that expects the given outcome.
Step found(Outcome expected)
{
    return {Event::TvFound, expected};
}
// A Finished step that reports count TVs in all and expects the given outcome.
Step finished(qsizetype count, Outcome expected)
{
    return {Event::Finished, expected, count};
}
const Step Started {Event::SearchStarted};
const Step Entered {Event::UserEntered}; // typed in the host field, or picked a TV

// FirstRun fills the first TV each search reports, or the one a search reports only at its end;
// OnRequest waits for the end, fills a single TV and offers a choice among several. Once the user
// has entered something, every later step gives None, even in a new search.
TEST(TvFillRule, FillsInOnlyWhatTheUserHasNotEntered)
{
    const struct {
        const char *name;
        Mode mode;
        std::vector<Step> steps;
    } cases[] = {
        {"first run: the first TV found goes in at once", Mode::FirstRun,
            {Started, found(Outcome::Fill), found(Outcome::None), finished(2, Outcome::None)}},
        {"first run: typed before any TV was found", Mode::FirstRun,
            {Started, Entered, found(Outcome::None), finished(1, Outcome::None)}},
        {"first run: typed after the first TV went in", Mode::FirstRun,
            {Started, found(Outcome::Fill), Entered, found(Outcome::None),
                finished(2, Outcome::None), Started, found(Outcome::None)}},
        {"first run: a TV told of only at the end", Mode::FirstRun,
            {Started, finished(1, Outcome::Fill)}},
        {"first run: each search fills in its first TV", Mode::FirstRun,
            {Started, found(Outcome::Fill), finished(1, Outcome::None), Started,
                found(Outcome::Fill), finished(1, Outcome::None)}},
        {"first run: nothing found", Mode::FirstRun, {Started, finished(0, Outcome::None)}},
        {"on request: a single TV goes in at the end", Mode::OnRequest,
            {Started, found(Outcome::None), finished(1, Outcome::Fill)}},
        {"on request: several are offered", Mode::OnRequest,
            {Started, found(Outcome::None), found(Outcome::None),
                finished(3, Outcome::OfferChoice)}},
        {"on request: typed, then a single TV", Mode::OnRequest,
            {Entered, Started, found(Outcome::None), finished(1, Outcome::None)}},
        {"on request: typed during the search for several", Mode::OnRequest,
            {Started, found(Outcome::None), Entered, finished(2, Outcome::None)}},
        {"on request: nothing found", Mode::OnRequest, {Started, finished(0, Outcome::None)}},
    };
    // A fresh rule per case; the steps run in order on it, because each outcome depends on what
    // came before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TvFillRule rule(c.mode);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The step index joins the case name, so a failure points at the exact step.
            SCOPED_TRACE(i);
            const Step &step = c.steps[i];
            switch (step.event) {
            case Event::SearchStarted:
                rule.searchStarted();
                break;
            case Event::UserEntered:
                rule.userEntered();
                break;
            case Event::TvFound:
                EXPECT_EQ(rule.tvFound(), step.expected);
                break;
            case Event::Finished:
                EXPECT_EQ(rule.finished(step.tvCount), step.expected);
                break;
            }
        }
    }
}

} // namespace
