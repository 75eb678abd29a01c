/*
 * Tests the logic that turns TVs found on the network into what the options dialog shows and fills
 * in. It covers the one-line label and tool tip built from a TV's name and model, and when the PC
 * address field takes the local address that reaches the chosen TV. It also covers when a search
 * fills the host field or offers a choice, which TV is preferred, and the note under the fields.
 * Every test is table-driven: a local array of cases, each run under SCOPED_TRACE so a failure
 * names its case. tvAt builds the FoundTv each case starts from. Step and its helpers script, in
 * order, the events fed to one TvFillRule.
 */
#include "found_tv_filling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds a FoundTv with empty name and model, so each case sets only the fields it is about. The
// aggregate order is address, the fixed 55000, name, model, then the PC's local address, which
// defaults to 192.168.1.10.
FoundTv tvAt(const QString &address, const QString &localAddress = u"192.168.1.10"_s)
{
    return {address.toStdString(), 55000, {}, {}, localAddress.toStdString()};
}

// A name or model as the label holds it: in an isolate of its own.
QString isolated(const QString &text)
{
    // Wraps the text in U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so its
    // direction cannot reorder the address or separators around it.
    return u'\u2068' + text + u'\u2069';
}

TEST(FoundTvLabel, ShowsTheAddressFirstThenWhatTheTvTold)
{
    // Fifty characters is over the cut: the expected label keeps 39 and adds an ellipsis, while
    // the 40-character case below stays whole. So the limit is 40 characters, ellipsis included.
    const QString longName(50, u'x');
    // A character outside the BMP across the cut is dropped whole.
    const QString wideAtCut = QString(38, u'y') + u"\U0001F4FA"_s + u"tail"_s;
    // Every label with a name or model starts with the address and an en dash. With neither, the
    // label is the bare address.
    const QString address = u"192.168.1.20 \u2013 "_s;
    const struct {
        QString name;
        QString model;
        QString label;
    } cases[] = {
        {u"Living room"_s, u"UE40D5500"_s,
            address + isolated(u"Living room"_s) + u" ("_s + isolated(u"UE40D5500"_s) + u')'},
        {u"Living room"_s, u""_s, address + isolated(u"Living room"_s)},
        {u""_s, u"UE40D5500"_s, address + isolated(u"UE40D5500"_s)},
        {u""_s, u""_s, u"192.168.1.20"_s},
        {u"  \t "_s, u"\n"_s, u"192.168.1.20"_s}, // blanks tell nothing
        {u"\u202E\u200B"_s, u"\uFEFF"_s, u"192.168.1.20"_s}, // nor format characters
        {u" Living\n  room "_s, u"UE40\tD5500"_s,
            address + isolated(u"Living room"_s) + u" ("_s + isolated(u"UE40 D5500"_s) + u')'},
        {u"Tom & Jerry"_s, u""_s, address + isolated(u"Tom & Jerry"_s)},
        {longName, u""_s, address + isolated(QString(39, u'x') + u"\u2026"_s)},
        {QString(40, u'x'), u""_s, address + isolated(QString(40, u'x'))},
        {wideAtCut, u""_s, address + isolated(QString(38, u'y') + u"\u2026"_s)},
    };
    // Each case starts from a fresh TV at the same address, so only name and model differ between
    // cases.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        FoundTv tv = tvAt(u"192.168.1.20"_s);
        // The names go in as UTF-8 through toStdString, as a search would hand them over.
        tv.name = c.name.toStdString();
        tv.model = c.model.toStdString();
        EXPECT_EQ(foundTvLabel(tv), c.label);
    }
}

// A name or model that would move the address (10.77.0.53 shown as
// "35.0.77.01") or turn the text around it: the address stays first and
// whole, and the only direction characters left are the label's own
// isolates, each closed before the next part begins.
TEST(FoundTvLabel, NoNameOrModelCanMoveTheAddress)
{
    // Each case puts direction controls, or right-to-left text, into the name or model. The check
    // below does not compare exact text, only where the address sits and which format characters
    // survive.
    const struct {
        const char *what;
        QString name;
        QString model;
    } cases[] = {
        {"override as the model", u"TV"_s, u"\u202E"_s},
        {"override around a file name", u"Photos \u202Eexe.live\u202C.txt"_s, u""_s},
        {"overrides and embeddings left open", u"\u202B\u202D\u202A"_s, u"\u202E\u202E"_s},
        {"isolates left open or closed early", u"\u2067\u2066TV"_s, u"\u2069\u2069\u2068"_s},
        {"marks", u"\u200F\u061C"_s, u"\u200E"_s},
        {"right-to-left letters and digits", u"\u05E1\u05DC\u05D5\u05DF 12"_s,
            u"\u0645\u0648\u062F\u064A\u0644 34"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FoundTv tv = tvAt(u"10.77.0.53"_s);
        tv.name = c.name.toStdString();
        tv.model = c.model.toStdString();
        // The label and the tool tip must both keep the rule, though only the label is cut short.
        for (const QString &label : {foundTvLabel(tv), foundTvToolTip(tv)}) {
            EXPECT_TRUE(label.startsWith(u"10.77.0.53"_s)) << label.toStdString();
            // Counts open isolates. An opening one is allowed only at depth 0 and a closing one
            // only at depth 1, so isolates never nest and never close unopened.
            int open = 0;
            for (const QChar ch : label) {
                if (ch == u'\u2068') {
                    EXPECT_EQ(open, 0);
                    ++open;
                } else if (ch == u'\u2069') {
                    EXPECT_EQ(open, 1);
                    --open;
                } else {
                    // Any other character of category Other_Format, such as U+202E, U+200B or
                    // U+200E, fails the test.
                    EXPECT_NE(ch.category(), QChar::Other_Format) << label.toStdString();
                }
            }
            // Every isolate the label opened is closed by its end.
            EXPECT_EQ(open, 0);
        }
    }
}

TEST(FoundTvLabel, TheToolTipShowsTheNamesWhole)
{
    FoundTv tv = tvAt(u"192.168.1.20"_s);
    // A 100-character name is far past the label's cut, so this proves the tool tip does not
    // truncate. The override inside the model is still removed.
    tv.name = std::string(100, 'n');
    tv.model = "UE40\u202ED5500";
    EXPECT_EQ(foundTvToolTip(tv),
        u"192.168.1.20 \u2013 "_s + isolated(QString::fromStdString(tv.name)) + u" ("_s
            + isolated(u"UE40D5500"_s) + u')');
}

TEST(PcAddressRule, TakesTheAddressThatReachesTheTvOnlyForAnUntouchedLoopbackAddress)
{
    // opened is the field's value when the dialog opened, now is its value at fill time, and after
    // is what afterFill must return. Only an untouched dotted four-part 127/8 address gives way.
    // Short forms, names, edits, empty values and an unknown local address all stay.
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
        // A fresh rule per case; opened must be called before afterFill so the rule knows the
        // starting value.
        PcAddressRule rule;
        rule.opened(c.opened);
        EXPECT_EQ(rule.afterFill(c.now, tvAt(u"192.168.1.20"_s, c.localAddress)), c.after);
    }
}

// A PC on two networks: what was detected (its first network's address)
// follows the TV chosen, on whichever network that TV is; what the user
// typed or the settings hold stays.
TEST(PcAddressRule, WhatTheProgramPutThereFollowsTheTvChosen)
{
    const FoundTv secondNetwork = tvAt(u"10.77.0.9"_s, u"10.77.0.2"_s);
    const struct {
        const char *name;
        QString opened;
        bool programSet;
        QString now;
        QString after;
    } cases[] = {
        {"detected, untouched", u"192.168.1.10"_s, true, u"192.168.1.10"_s, u"10.77.0.2"_s},
        {"detected, then typed over", u"192.168.1.10"_s, true, u"192.168.1.11"_s,
            u"192.168.1.11"_s},
        {"detected, emptied by the user", u"192.168.1.10"_s, true, u""_s, u""_s},
        {"stored in the settings", u"192.168.1.10"_s, false, u"192.168.1.10"_s, u"192.168.1.10"_s},
        {"stored loopback address", u"127.0.1.1"_s, false, u"127.0.1.1"_s, u"10.77.0.2"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PcAddressRule rule;
        // The second argument marks the value as put there by the program. Without it a
        // non-loopback value counts as stored and stays, as the "stored in the settings" case
        // shows.
        rule.opened(c.opened, c.programSet);
        EXPECT_EQ(rule.afterFill(c.now, secondNetwork), c.after);
    }
    // Chosen again on the first network: back to the address there.
    PcAddressRule rule;
    rule.opened(u"192.168.1.10"_s, true);
    const QString second = rule.afterFill(u"192.168.1.10"_s, secondNetwork);
    EXPECT_EQ(rule.afterFill(second, tvAt(u"192.168.1.20"_s)), u"192.168.1.10"_s);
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

// The four inputs a TvFillRule takes. Only TvFound and Finished return an Outcome to check.
enum class Event { SearchStarted, UserTouched, TvFound, Finished };

struct Step {
    Event event;
    Outcome expected = Outcome::None; // of TvFound and Finished
    // One TV for TvFound, or the full result list for Finished.
    QList<FoundTv> tvs = {}; // the one found, or all at the end
};

Step found(const char *address, Outcome expected)
{
    return {Event::TvFound, expected, {tvAt(QString::fromLatin1(address))}};
}
// The list order is kept as given, so a case can put a lower address after a higher one.
Step finished(std::initializer_list<const char *> addresses, Outcome expected)
{
    Step step {Event::Finished, expected};
    for (const char *address : addresses)
        step.tvs.append(tvAt(QString::fromLatin1(address)));
    return step;
}
// Events without a result to check, shared by every case.
const Step Started {Event::SearchStarted};
// A key pressed or a click in the host field (before any edit: Ctrl+A, an
// arrow key, a click that places the cursor), typing, or a TV picked.
const Step Touched {Event::UserTouched};

// On a first run the TV filled in does not depend on which answered first:
// the one with the lowest address goes in, at the latest when the search
// ends.
TEST(TvFillRule, FillsInOnlyUntilTheUserTouchesTheField)
{
    const struct {
        const char *name;
        Mode mode;
        std::vector<Step> steps;
    } cases[] = {
        {"first run: the first TV found goes in at once", Mode::FirstRun,
            {Started, found("10.0.0.20", Outcome::Fill), found("10.0.0.21", Outcome::None),
                finished({"10.0.0.20", "10.0.0.21"}, Outcome::None)}},
        {"first run: one with a lower address takes its place", Mode::FirstRun,
            {Started, found("10.0.0.21", Outcome::Fill), found("10.0.0.30", Outcome::None),
                found("10.0.0.20", Outcome::Fill), found("10.0.0.22", Outcome::None),
                finished({"10.0.0.20", "10.0.0.21", "10.0.0.22", "10.0.0.30"}, Outcome::None)}},
        {"first run: addresses compare by their numbers", Mode::FirstRun,
            {Started, found("10.0.0.10", Outcome::Fill), found("10.0.0.9", Outcome::Fill),
                found("10.0.0.100", Outcome::None), found("9.0.0.200", Outcome::Fill)}},
        {"first run: the end tells of a lower one", Mode::FirstRun,
            {Started, found("10.0.0.21", Outcome::Fill),
                finished({"10.0.0.21", "10.0.0.20"}, Outcome::Fill)}},
        {"first run: touched before any TV was found", Mode::FirstRun,
            {Started, Touched, found("10.0.0.20", Outcome::None),
                finished({"10.0.0.20"}, Outcome::None)}},
        {"first run: touched after the first TV went in", Mode::FirstRun,
            {Started, found("10.0.0.21", Outcome::Fill), Touched, found("10.0.0.20", Outcome::None),
                finished({"10.0.0.20", "10.0.0.21"}, Outcome::None), Started,
                found("10.0.0.1", Outcome::None)}},
        {"first run: a TV told of only at the end", Mode::FirstRun,
            {Started, finished({"10.0.0.20"}, Outcome::Fill)}},
        {"first run: each search fills in its own first TV", Mode::FirstRun,
            {Started, found("10.0.0.20", Outcome::Fill), finished({"10.0.0.20"}, Outcome::None),
                Started, found("10.0.0.30", Outcome::Fill),
                finished({"10.0.0.30"}, Outcome::None)}},
        {"first run: nothing found", Mode::FirstRun, {Started, finished({}, Outcome::None)}},
        {"on request: a single TV goes in at the end", Mode::OnRequest,
            {Started, found("10.0.0.20", Outcome::None), finished({"10.0.0.20"}, Outcome::Fill)}},
        {"on request: several are offered", Mode::OnRequest,
            {Started, found("10.0.0.20", Outcome::None), found("10.0.0.1", Outcome::None),
                finished({"10.0.0.1", "10.0.0.20", "10.0.0.30"}, Outcome::OfferChoice)}},
        {"on request: touched, then a single TV", Mode::OnRequest,
            {Touched, Started, found("10.0.0.20", Outcome::None),
                finished({"10.0.0.20"}, Outcome::None)}},
        {"on request: touched during the search for several", Mode::OnRequest,
            {Started, found("10.0.0.20", Outcome::None), Touched,
                finished({"10.0.0.20", "10.0.0.21"}, Outcome::None)}},
        {"on request: nothing found", Mode::OnRequest, {Started, finished({}, Outcome::None)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One rule per case, so touches and searches from one case never leak into the next.
        TvFillRule rule(c.mode);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The step index joins the case name, pinpointing which step in the sequence failed.
            SCOPED_TRACE(i);
            const Step &step = c.steps[i];
            switch (step.event) {
            case Event::SearchStarted:
                rule.searchStarted();
                break;
            case Event::UserTouched:
                rule.userTouched();
                break;
            case Event::TvFound:
                // A TvFound step always carries exactly one TV, built by found().
                EXPECT_EQ(rule.tvFound(step.tvs.front()), step.expected);
                break;
            case Event::Finished:
                // Finished is given every TV of the search, including ones never reported through
                // tvFound.
                EXPECT_EQ(rule.finished(step.tvs), step.expected);
                break;
            }
        }
    }
}

TEST(PreferredTv, IsTheLowestAddressByItsNumbers)
{
    // Each case's expected address is the numerically lowest. A host name like tv.lan sorts after
    // any numeric address.
    const struct {
        QStringList addresses;
        QString preferred;
    } cases[] = {
        {{u"192.168.1.20"_s}, u"192.168.1.20"_s},
        {{u"192.168.1.20"_s, u"192.168.1.3"_s, u"192.168.1.100"_s}, u"192.168.1.3"_s},
        {{u"192.168.2.1"_s, u"192.168.10.1"_s}, u"192.168.2.1"_s},
        {{u"10.0.0.1"_s, u"9.255.255.255"_s}, u"9.255.255.255"_s},
        {{u"tv.lan"_s, u"10.0.0.1"_s}, u"10.0.0.1"_s}, // a name goes last
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.addresses.join(u' ').toStdString());
        QList<FoundTv> tvs;
        for (const QString &address : c.addresses)
            tvs.append(tvAt(address));
        EXPECT_EQ(QString::fromStdString(preferredTv(tvs).address), c.preferred);
        // Checking the reversed list too shows the answer does not depend on which TV answered
        // first.
        std::ranges::reverse(tvs); // whichever answered first
        EXPECT_EQ(QString::fromStdString(preferredTv(tvs).address), c.preferred);
    }
    // As the list offers them: one that calls itself a TV comes first.
    FoundTv box = tvAt(u"192.168.1.2"_s);
    box.name = "Media box";
    FoundTv hall = tvAt(u"192.168.1.200"_s);
    hall.name = "[TV] Hall";
    // A name starting with "[TV]" ranks above a lower address, in either order.
    EXPECT_EQ(preferredTv({box, hall}).address, hall.address);
    EXPECT_EQ(preferredTv({hall, box}).address, hall.address);
}

// The note names the TV in the fields by what it told of itself, never as
// markup, and links to the list when there are others to choose from.
TEST(FoundTvNote, NamesTheTvFilledInAndLinksToTheOthers)
{
    FoundTv named = tvAt(u"192.168.1.20"_s);
    named.name = "Living room";
    named.model = "UE40D5500";
    // A copy of named with markup in its name, to check the note escapes it rather than rendering
    // it.
    FoundTv marked = named;
    marked.name = "<b>Den</b> & <a href=\"x\">y</a>";
    const FoundTv nameless = tvAt(u"192.168.1.30"_s);
    const struct {
        const char *what;
        const FoundTv *filled;
        // The count of TVs found includes the one filled in. Three found gives "2 other TVs", and
        // one found with none filled in gives an empty note.
        qsizetype found;
        QString note;
    } cases[] = {
        {"alone", &named, 1, u"Filled in: \u2068Living room\u2069 (\u2068UE40D5500\u2069)"_s},
        {"of three", &named, 3,
            u"Filled in: \u2068Living room\u2069 (\u2068UE40D5500\u2069) \u2013 "
            u"<a href=\"choose\">2 other TVs found</a>"_s},
        {"of two", &named, 2,
            u"Filled in: \u2068Living room\u2069 (\u2068UE40D5500\u2069) \u2013 "
            u"<a href=\"choose\">1 other TV found</a>"_s},
        {"markup in its name", &marked, 1,
            u"Filled in: \u2068&lt;b&gt;Den&lt;/b&gt; &amp; &lt;a href=&quot;x&quot;&gt;y&lt;/a&gt;"
            u"\u2069 (\u2068UE40D5500\u2069)"_s},
        {"without a name", &nameless, 1, u"Filled in: a TV that gave no name"_s},
        {"none filled in, several found", nullptr, 3,
            u"<a href=\"choose\">Choose one of the 3 TVs found</a>"_s},
        {"none filled in, one found", nullptr, 1, QString()},
        {"nothing", nullptr, 0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A null filled pointer means no found TV is in the fields.
        EXPECT_EQ(foundTvNote(c.filled, c.found), c.note);
    }
}

} // namespace
