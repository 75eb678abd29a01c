/*
 * Tests the status texts and SendStatusPresenter. The presenter turns the sender's reports of
 * target, activity, connection, outcome and the TV's answer into three status panels, a bell
 * signal and error messages. A TV's answer is tied to the host and port it came from: a report for
 * another target or a failed connection clears it, and a refusal turns the outcome panel into an
 * error. The tests drive the presenter in the order sendTo uses and observe it through panel() and
 * the panelChanged, bellRung and errorRaised signals.
 */
#include "send_status_presenter.h"
#include "send_steps.h"
#include "settings_file.h"
#include "settings_target.h"
#include "status_texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The words for each state the sender reports; the outcome and connection
// texts are the original remote's, byte for byte.
TEST(StatusPanelTexts, EachReportedStateHasItsText)
{
    // A success pads the connection text with four spaces, and an error code gets three.
    // {true,3,0} gives "Sending… +3" and {false,0,2} gives "2 not sent". An all-default activity
    // clears the panel. A NUL in the host shows as backslash-zero, and NoAddressError prints as
    // -1.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {StatusTexts::outcome(true), u"Key Code Send Ok"_s},
        {StatusTexts::outcome(false), u"Key Code Send Error"_s},
        {StatusTexts::connection(u"tv.lan"_s, 0), u"tv.lan    Baglandı"_s},
        {StatusTexts::connection(u"tv.lan"_s, 113), u"tv.lan   hata_113"_s},
        {StatusTexts::activity({true, 0, 0}), u"Sending…"_s},
        {StatusTexts::activity({true, 3, 0}), u"Sending… +3"_s},
        {StatusTexts::activity({false, 0, 2}), u"2 not sent"_s},
        {StatusTexts::activity({}), QString()},
        {StatusTexts::portError(u"-1"_s, u"/home/u/Telequill.ini"_s),
            u"'-1' is not a valid port number or service name (RemotePort in "
            u"/home/u/Telequill.ini)"_s},
        // Control characters, which make no address, are shown written out;
        // the code of an error that is no errno, with its sign.
        {StatusTexts::connection(u"127.0.0.1\0.10.9.9.99"_s, NoAddressError),
            u"127.0.0.1\\0.10.9.9.99   hata_-1"_s},
        {StatusTexts::connection(u"tv\x01"_s, 0), u"tv\\x01    Baglandı"_s},
        {StatusTexts::keptTarget(
             u"Unable to read /f: not a regular file"_s, {"10.0.0.1", "55000", 700}),
            u"Unable to read /f: not a regular file\n"
            u"Using the values last read: RemoteHost 10.0.0.1, RemotePort 55000, "
            u"ConnectTimeout 700 ms"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// One click's whole report: its attempt, connection and outcome.
void sendTo(SendStatusPresenter &presenter, const AttemptTarget &target)
{
    presenter.showTarget(target);
    presenter.showActivity({true, 0, 0});
    presenter.showConnection(target.host, 0);
    presenter.showOutcome(true);
    presenter.showActivity({});
}

// target and answer are captured by value because the returned function outlives this call.
std::function<void(SendStatusPresenter &)> answeredBy(const AttemptTarget &target, TvAnswer answer)
{
    return [target, answer](SendStatusPresenter &presenter) {
        sendTo(presenter, target);
        presenter.showTvAnswer(answer);
    };
}
std::function<void(SendStatusPresenter &)> refusedBy(const AttemptTarget &target)
{
    return answeredBy(target, TvAnswer::Refused);
}
std::function<void(SendStatusPresenter &)> askedBy(const AttemptTarget &target)
{
    return answeredBy(target, TvAnswer::Asking);
}

// The TV's state takes the third panel while there is one, a refusal turns
// the outcome into an error and rings once, and the first allowed answer
// gives both panels back to the sender.
TEST(SendStatusPresenter, EachTvStateHasItsTextsAndARefusalRingsOnce)
{
    SendStatusPresenter view(u"/home/u/Telequill.ini"_s);
    int bells = 0;
    // The counters are captured by reference in lambdas whose context object is the presenter, so
    // the connections end when it does.
    QObject::connect(&view, &SendStatusPresenter::bellRung, &view, [&bells] { ++bells; });
    int errors = 0;
    QObject::connect(&view, &SendStatusPresenter::errorRaised, &view, [&errors] { ++errors; });
    const QString asking = StatusTexts::tvAnswerAdvice(TvAnswer::Asking);
    const QString refused = StatusTexts::tvAnswerAdvice(TvAnswer::Refused);
    // Only fragments of the advice tooltips are checked, which leaves the wording around them free
    // to change.
    EXPECT_NE(asking.indexOf(u"TV's own remote"_s), -1);
    EXPECT_NE(refused.indexOf(u"menu for network remotes"_s), -1);

    // All steps run on one presenter, and each is checked after its report, so every expectation
    // depends on the steps before it.
    const struct {
        const char *what;
        std::function<void()> report;
        QString outcome;
        QString third;
        QString thirdToolTip;
        int bells;
    } steps[] = {
        // clang-format off
        {"sending", [&] { view.showActivity({true, 0, 0}); }, QString(), u"Sending…"_s, {}, 0},
        {"sent", [&] { view.showOutcome(true); view.showActivity({}); }, u"Key Code Send Ok"_s,
            QString(), {}, 0},
        {"asking", [&] { view.showTvAnswer(TvAnswer::Asking); }, u"Key Code Send Ok"_s,
            u"Allow this PC on the TV"_s, asking, 0},
        {"clicks while asking", [&] { view.showActivity({true, 2, 0}); }, u"Key Code Send Ok"_s,
            u"Allow this PC on the TV"_s, asking, 0},
        {"refused", [&] { view.showTvAnswer(TvAnswer::Refused); }, u"Key Code Send Error"_s,
            u"Refused by the TV"_s, refused, 1},
        {"another click refused",
            [&] {
                // A successful send during a refusal still shows the error, and repeating the
                // refusal does not ring again.
                view.showOutcome(true);
                view.showTvAnswer(TvAnswer::Refused);
            },
            u"Key Code Send Error"_s, u"Refused by the TV"_s, refused, 1},
        {"allowed again", [&] { view.showTvAnswer(TvAnswer::Allowed); }, u"Key Code Send Ok"_s,
            u"Sending… +2"_s, {}, 1},
        {"allowed once more", [&] { view.showTvAnswer(TvAnswer::Allowed); }, u"Key Code Send Ok"_s,
            u"Sending… +2"_s, {}, 1},
        {"refused after a failed send",
            [&] {
                // The earlier Allowed ended the first refusal, so this one rings, and the count
                // goes from one to two.
                view.showOutcome(false);
                view.showTvAnswer(TvAnswer::Refused);
            },
            u"Key Code Send Error"_s, u"Refused by the TV"_s, refused, 2},
        // The TV went away: its refusal goes with it.
        {"a connection failure rings as ever",
            [&] { view.showConnection("tv", ECONNREFUSED); }, u"Key Code Send Error"_s,
            u"Sending… +2"_s, {}, 3},
        // clang-format on
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.report();
        EXPECT_EQ(view.panel(StatusPanel::Outcome).text, step.outcome);
        EXPECT_EQ(view.panel(StatusPanel::Activity), (PanelText {step.third, step.thirdToolTip}));
        EXPECT_EQ(bells, step.bells);
    }
    // errorRaised is reserved for problems that need a message box, such as a bad port, and none
    // arose here.
    EXPECT_EQ(errors, 0); // no box: typing goes on
}

// Each report lands in its panel, and every change is told to the window.
TEST(SendStatusPresenter, PanelsFollowTheSendersReports)
{
    SendStatusPresenter presenter(u"/home/u/Telequill.ini"_s);
    QList<std::pair<StatusPanel, PanelText>> told;
    QObject::connect(&presenter, &SendStatusPresenter::panelChanged, &presenter,
        [&told](StatusPanel panel, const PanelText &text) {
            told.append({panel, text});
        });
    int bells = 0;
    QObject::connect(&presenter, &SendStatusPresenter::bellRung, &presenter, [&bells] { ++bells; });
    QStringList errors;
    QObject::connect(&presenter, &SendStatusPresenter::errorRaised, &presenter,
        [&errors](const QString &message) { errors << message; });

    // A new presenter starts with every panel empty, tooltip included.
    for (const StatusPanel panel :
        {StatusPanel::Outcome, StatusPanel::Connection, StatusPanel::Activity})
        EXPECT_EQ(presenter.panel(panel), PanelText());

    presenter.showConnection("tv.lan", 0);
    presenter.showOutcome(true);
    EXPECT_EQ(presenter.panel(StatusPanel::Connection), (PanelText {u"tv.lan    Baglandı"_s, {}}));
    EXPECT_EQ(presenter.panel(StatusPanel::Outcome).text, u"Key Code Send Ok"_s);
    EXPECT_EQ(bells, 0);

    // The connection text carries the errno value, and the tooltip carries the system's text for
    // it.
    presenter.showConnection("tv.lan", ECONNREFUSED);
    presenter.showOutcome(false);
    presenter.showActivity({false, 0, 2});
    EXPECT_EQ(presenter.panel(StatusPanel::Connection),
        (PanelText {u"tv.lan   hata_111"_s, u"Connection refused"_s}));
    EXPECT_EQ(presenter.panel(StatusPanel::Outcome).text, u"Key Code Send Error"_s);
    EXPECT_EQ(presenter.panel(StatusPanel::Activity).text, u"2 not sent"_s);
    EXPECT_EQ(bells, 1);
    // There are five changes: connection and outcome for the success, then connection, outcome and
    // activity for the failure.
    ASSERT_EQ(told.size(), 5);
    EXPECT_EQ(told.back(), std::pair(StatusPanel::Activity, PanelText {u"2 not sent"_s, {}}));

    // A bad port goes to errorRaised, and the message names the path the presenter was built with.
    presenter.showPortError("-1");
    EXPECT_EQ(errors,
        QStringList {u"'-1' is not a valid port number or service name (RemotePort in "
                     u"/home/u/Telequill.ini)"_s});
}

// A send with the TV last read, because the file gave none: the connection
// panel's tooltip names the values used.
TEST(SendStatusPresenter, TheConnectionTooltipNamesATargetKeptFromAnEarlierRead)
{
    // Only RemoteHost is ever written, and then the file is deleted. The target source keeps the
    // host it read, and the expected tooltip shows the port and timeout used for the keys the file
    // never held.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Telequill.ini"_s);
    SettingsFile settings(path.toStdString());
    settings.writeString("Samsung_TV", "RemoteHost", "10.0.0.7");
    SettingsTargetSource targets(settings);
    SendStatusPresenter presenter(path);
    presenter.setTargets(&targets);
    ASSERT_TRUE(QFile::remove(path));
    // The host read before the removal is still what currentTarget gives.
    ASSERT_EQ(targets.currentTarget().host, "10.0.0.7");

    presenter.showConnection("10.0.0.7", ETIMEDOUT);
    // The tooltip joins the connection error, a blank line, and the kept-target text from
    // keptTarget with the read problem.
    EXPECT_EQ(presenter.panel(StatusPanel::Connection).toolTip,
        u"Connection timed out\n\nUnable to read "_s + path
            + u": No such file or directory\nUsing the values last read: RemoteHost 10.0.0.7, "
              u"RemotePort 55000, ConnectTimeout 3000 ms"_s);
}

// What a TV said of this PC belongs to that TV: settings that point at
// another one (host or port), or a connection that fails, take it away.
TEST(SendStatusPresenter, TheTvsStateGoesWithTheTvItCameFrom)
{
    const AttemptTarget tv {"10.0.0.7", "55000", 3000ms};
    const AttemptTarget otherHost {"10.0.0.8", "55000", 3000ms};
    const AttemptTarget otherPort {"10.0.0.7", "55001", 3000ms};
    // This target differs from tv only in its timeout, which does not make it a different TV.
    const AttemptTarget slower {"10.0.0.7", "55000", 9000ms}; // the same TV
    const QString sent = u"Key Code Send Ok"_s;
    const QString error = u"Key Code Send Error"_s;
    const QString refused = u"Refused by the TV"_s;
    const QString asking = u"Allow this PC on the TV"_s;

    const struct {
        const char *what;
        std::function<void(SendStatusPresenter &)> before; // brings the TV's state
        std::function<void(SendStatusPresenter &)> then;
        QString outcome;
        QString third;
        int bells;
    } cases[] = {
        // clang-format off
        {"another click to the same TV keeps it", refusedBy(tv),
            [&](SendStatusPresenter &p) { sendTo(p, tv); }, error, refused, 0},
        {"a new timeout alone is the same TV", refusedBy(tv),
            [&](SendStatusPresenter &p) { sendTo(p, slower); }, error, refused, 0},
        {"another host clears it", refusedBy(tv),
            [&](SendStatusPresenter &p) { sendTo(p, otherHost); }, sent, QString(), 0},
        {"another port clears it", refusedBy(tv),
            [&](SendStatusPresenter &p) { sendTo(p, otherPort); }, sent, QString(), 0},
        {"settings pointing elsewhere clear it at once", refusedBy(tv),
            [&](SendStatusPresenter &p) { p.showTarget(otherHost); }, sent, QString(), 0},
        {"settings still on that TV keep it", refusedBy(tv),
            [&](SendStatusPresenter &p) { p.showTarget(tv); }, error, refused, 0},
        {"a failed connection clears it", refusedBy(tv),
            [&](SendStatusPresenter &p) { p.showTarget(tv);
                                          p.showConnection(tv.host, ETIMEDOUT);
                                          p.showOutcome(false); }, error, QString(), 1},
        {"a question goes with another TV", askedBy(tv),
            [&](SendStatusPresenter &p) { sendTo(p, otherPort); }, sent, QString(), 0},
        {"a question goes with a failed connection", askedBy(tv),
            [&](SendStatusPresenter &p) { p.showConnection(tv.host, ECONNREFUSED); }, sent,
            QString(), 1},
        {"the new TV's own refusal is shown", refusedBy(tv),
            [&](SendStatusPresenter &p) { refusedBy(otherHost)(p); }, error, refused, 1},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SendStatusPresenter presenter(u"/home/u/Telequill.ini"_s);
        int bells = 0;
        QObject::connect(
            &presenter, &SendStatusPresenter::bellRung, &presenter, [&bells] { ++bells; });
        // Bells rung by the before step are subtracted, so each case counts only what its then
        // step adds.
        c.before(presenter);
        const int bellsBefore = bells;
        c.then(presenter);
        EXPECT_EQ(presenter.panel(StatusPanel::Outcome).text, c.outcome);
        EXPECT_EQ(presenter.panel(StatusPanel::Activity).text, c.third);
        // An empty third panel must also have an empty tooltip, so no advice outlives the state it
        // explained.
        if (c.third.isEmpty()) {
            EXPECT_EQ(presenter.panel(StatusPanel::Activity).toolTip, QString());
        }
        // Only a failure or a new refusal rings; a state forgotten does not.
        EXPECT_EQ(bells - bellsBefore, c.bells);
    }
}

} // namespace
