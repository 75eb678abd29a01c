#include "event_loop.h"
#include "named_child.h"
#include "options_dialog.h"
#include "search_button.h"
#include "tv_finder.h"
#include "tv_search.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const OptionsValues &v, std::ostream *out)
{
    *out << QStringList {v.tvHost, v.tvPort, v.tvModel, v.pcAddress, v.pcMac, v.pcName}
                .join(u" | "_s)
                .toStdString();
}

namespace {

// Stands in for the search on the network: the test says what it finds.
class FakeTvSearch final : public TvSearch {
public:
    void start(quint16 port, int timeoutMs) override
    {
        ++starts;
        startedPort = port;
        startedTimeoutMs = timeoutMs;
        m_found.clear();
        m_running = true;
    }
    void cancel() override
    {
        ++cancels;
        m_running = false;
    }
    bool isRunning() const override { return m_running; }

    void find(const FoundTv &tv)
    {
        m_found.append(tv);
        Q_EMIT tvFound(tv);
    }
    // Ends the search by itself, with what it found sorted by address.
    void finish()
    {
        m_running = false;
        std::sort(m_found.begin(), m_found.end(),
            [](const FoundTv &a, const FoundTv &b) { return a.address < b.address; });
        Q_EMIT finished(m_found);
    }
    // What a faulty search might still say after cancel(): nobody listens.
    void straySignals(const FoundTv &tv)
    {
        Q_EMIT tvFound(tv);
        Q_EMIT finished({tv});
    }

    int starts = 0;
    int cancels = 0;
    quint16 startedPort = 0;
    int startedTimeoutMs = -1;

private:
    bool m_running = false;
    QList<FoundTv> m_found;
};

const FoundTv LivingRoom {"192.168.1.20", 55000, "Living room", "UE40D5500", "192.168.1.10"};
const FoundTv Bedroom {"192.168.1.21", 55000, "Bedroom", "UE32D4000", "192.168.1.10"};
const FoundTv Nameless {"192.168.1.30", 55000, {}, {}, "192.168.1.10"};

// As a first run detects this PC on a Debian desktop.
OptionsValues detected()
{
    OptionsValues values = OptionsValues::presets();
    values.pcName = u"desk"_s;
    values.pcAddress = u"127.0.1.1"_s;
    values.pcMac = u"02-00-00-00-00-01"_s;
    return values;
}

const OptionsValues Stored {
    u"10.0.0.9"_s, u"55000"_s, u"D5500"_s, u"127.0.0.1"_s, u"02-00-00-00-00-01"_s, u"desk"_s};

class OptionsDialogSearchTest : public ::testing::Test {
protected:
    OptionsDialogSearchTest()
    {
        auto search = std::make_unique<FakeTvSearch>();
        m_search = search.get();
        m_dialog = std::make_unique<OptionsDialog>(&m_main, std::move(search));
        QObject::connect(
            m_dialog.get(), &QDialog::finished, m_dialog.get(), [this](int r) { m_result = r; });
    }

    void open(const OptionsValues &values, TvFillRule::Mode mode)
    {
        m_dialog->setValues(values, mode);
        m_dialog->open();
        // Shown and active: the focus is where the user starts typing.
        ASSERT_TRUE(runEventsUntil([&] { return field(u"tvHostField"_s)->hasFocus(); }));
    }

    // As with the mouse: the button takes the focus, then acts.
    void clickFindTv() { QTest::mouseClick(findTvButton(), Qt::LeftButton); }

    QPushButton *pushButton(const QString &caption) const
    {
        for (auto *button : m_dialog->findChildren<QPushButton *>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }

    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // The dialog's parts, by the names they carry.
    QLineEdit *field(const QString &name) const { return namedChild<QLineEdit>(*m_dialog, name); }
    SearchButton *findTvButton() const
    {
        return namedChild<SearchButton>(*m_dialog, u"findTvButton"_s);
    }
    QLabel *problemLabel() const { return namedChild<QLabel>(*m_dialog, u"problemLabel"_s); }
    QLabel *noteLabel() const { return namedChild<QLabel>(*m_dialog, u"foundTvNote"_s); }
    QString note() const { return noteLabel()->text(); }
    // Opens the list as the user does, and waits until it is up.
    void openChoice()
    {
        field(u"tvHostField"_s)->setFocus();
        QTest::keyClick(field(u"tvHostField"_s), Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(runEventsUntil([&] { return choiceMenu()->isVisible(); }));
    }
    TvFinder *tvFinder() const { return namedChild<TvFinder>(*m_dialog, u"tvFinder"_s); }
    QString status() const { return problemLabel()->text(); }
    QMenu *choiceMenu() const { return tvFinder()->choiceMenu(); }
    // The arrow in the host field that opens the list of TVs found.
    QAction *choiceArrow() const
    {
        const auto actions = field(u"tvHostField"_s)->actions();
        return actions.isEmpty() ? nullptr : actions.front();
    }
    QStringList choiceLabels() const
    {
        QStringList labels;
        for (const QAction *action : choiceMenu()->actions())
            labels.append(action->text());
        return labels;
    }

    QWidget m_main;
    FakeTvSearch *m_search = nullptr;
    std::unique_ptr<OptionsDialog> m_dialog;
    int m_result = -1;
};

TEST_F(OptionsDialogSearchTest, FirstRunSearchesAtOnceAndFillsInTheFirstTvFound)
{
    OptionsValues values = detected();
    values.tvPort = u"55123"_s;
    open(values, TvFillRule::Mode::FirstRun);
    EXPECT_EQ(m_search->starts, 1);
    EXPECT_EQ(m_search->startedPort, 55123);
    EXPECT_EQ(m_search->startedTimeoutMs, 0); // the search's own bound
    EXPECT_EQ(status(), u"Searching for TVs\u2026"_s);

    m_search->find(LivingRoom);
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(LivingRoom.address));
    EXPECT_EQ(field(u"tvModelField"_s)->text(), QString::fromStdString(LivingRoom.model));
    EXPECT_EQ(field(u"pcAddressField"_s)->text(), QString::fromStdString(LivingRoom.localAddress));
    EXPECT_EQ(status(), u"Searching for TVs\u2026 1 found"_s);

    // The first one stays; the others are on the list.
    m_search->find(Bedroom);
    m_search->finish();
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(LivingRoom.address));
    EXPECT_EQ(field(u"tvModelField"_s)->text(), QString::fromStdString(LivingRoom.model));
    EXPECT_EQ(status(), u"2 TVs found"_s);
    EXPECT_FALSE(choiceMenu()->isVisible());
    ASSERT_TRUE(choiceArrow());
    EXPECT_TRUE(choiceArrow()->isVisible());
    EXPECT_EQ(m_search->starts, 1);
}

TEST_F(OptionsDialogSearchTest, FirstRunNeverOverwritesWhatTheUserTyped)
{
    open(detected(), TvFillRule::Mode::FirstRun);
    field(u"tvHostField"_s)->clear();
    typeInto(field(u"tvHostField"_s), u"tv.lan"_s);
    m_search->find(LivingRoom);
    m_search->find(Bedroom);
    m_search->finish();
    EXPECT_EQ(m_dialog->values(), [] {
        OptionsValues typed = detected();
        typed.tvHost = u"tv.lan"_s;
        return typed;
    }());
    EXPECT_EQ(status(), u"2 TVs found"_s);
    EXPECT_FALSE(choiceMenu()->isVisible());

    // Picking from the list is the user's own choice.
    tvFinder()->showChoice();
    ASSERT_TRUE(runEventsUntil([&] { return choiceMenu()->isVisible(); }));
    choiceMenu()->actions().at(1)->trigger();
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(Bedroom.address));
    EXPECT_EQ(field(u"tvModelField"_s)->text(), QString::fromStdString(Bedroom.model));
}

// Ctrl+A and then typing "10.1.2.3" must give "10.1.2.3", even when a TV is
// found between the two: the first key or click in the field ends the
// filling, before it edits anything. A TV found after that is only listed.
TEST_F(OptionsDialogSearchTest, FirstRunFillsInOnlyUntilTheFirstKeyOrClickInTheHostField)
{
    const struct {
        const char *what;
        std::function<void(QLineEdit *)> touch;
    } touches[] = {
        {"Ctrl+A", [](QLineEdit *f) { QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier); }},
        {"End", [](QLineEdit *f) { QTest::keyClick(f, Qt::Key_End); }},
        {"Shift alone", [](QLineEdit *f) { QTest::keyClick(f, Qt::Key_Shift); }},
        {"a click", [](QLineEdit *f) { QTest::mouseClick(f, Qt::LeftButton); }},
        {"a double click", [](QLineEdit *f) { QTest::mouseDClick(f, Qt::LeftButton); }},
    };
    for (const auto &touch : touches) {
        SCOPED_TRACE(touch.what);
        open(detected(), TvFillRule::Mode::FirstRun);
        QLineEdit *host = field(u"tvHostField"_s);
        touch.touch(host);
        m_search->find(LivingRoom);
        EXPECT_EQ(host->text(), detected().tvHost);
        EXPECT_EQ(field(u"tvModelField"_s)->text(), detected().tvModel);
        m_search->finish();
        EXPECT_EQ(m_dialog->values(), detected());
        ASSERT_TRUE(choiceArrow());
        EXPECT_TRUE(choiceArrow()->isVisible()); // listed, for the user to pick
        m_dialog->done(OptionsDialog::ResultCancel);
    }

    // The whole of it: the selection, a TV found, then the typing.
    open(detected(), TvFillRule::Mode::FirstRun);
    QLineEdit *host = field(u"tvHostField"_s);
    QTest::keyClick(host, Qt::Key_A, Qt::ControlModifier);
    m_search->find(LivingRoom);
    QTest::keyClicks(host, u"10.1.2.3"_s);
    EXPECT_EQ(host->text(), u"10.1.2.3"_s);
    m_dialog->done(OptionsDialog::ResultCancel);

    // Untouched, the field takes the TV.
    open(detected(), TvFillRule::Mode::FirstRun);
    m_search->find(LivingRoom);
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(LivingRoom.address));
    m_dialog->done(OptionsDialog::ResultCancel);
}

// A PC on two networks, first run: "PC RemoteHost :" holds the address
// detected on the first; choosing a TV on the second takes the address
// there. What the user typed into it stays.
TEST_F(OptionsDialogSearchTest, TheDetectedPcAddressFollowsTheTvChosen)
{
    const FoundTv secondNetwork {"10.77.0.9", 55000, "Bedroom", "UE32D4000", "10.77.0.2"};
    OptionsValues onTwoNetworks = detected();
    onTwoNetworks.pcAddress = u"192.168.1.10"_s;
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        open(onTwoNetworks, TvFillRule::Mode::FirstRun);
        if (typed) {
            field(u"pcAddressField"_s)->clear();
            typeInto(field(u"pcAddressField"_s), u"192.168.1.11"_s);
        }
        m_search->find(LivingRoom);
        m_search->find(secondNetwork);
        m_search->finish();
        tvFinder()->showChoice();
        ASSERT_TRUE(runEventsUntil([&] { return choiceMenu()->isVisible(); }));
        choiceMenu()->actions().at(0)->trigger(); // 10.77.0.9 sorts first here
        EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(secondNetwork.address));
        EXPECT_EQ(field(u"pcAddressField"_s)->text(),
            typed ? u"192.168.1.11"_s : QString::fromStdString(secondNetwork.localAddress));
        m_dialog->done(OptionsDialog::ResultCancel);
    }
}

TEST_F(OptionsDialogSearchTest, LaterTheStoredValuesStayUntilFindTvAndASingleTvGoesIn)
{
    open(Stored, TvFillRule::Mode::OnRequest);
    EXPECT_EQ(m_search->starts, 0);
    EXPECT_EQ(status(), QString());

    clickFindTv();
    EXPECT_EQ(m_search->starts, 1);
    m_search->find(LivingRoom);
    EXPECT_EQ(m_dialog->values(), Stored); // not before the search ends
    m_search->finish();
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(LivingRoom.address));
    EXPECT_EQ(field(u"tvModelField"_s)->text(), QString::fromStdString(LivingRoom.model));
    EXPECT_EQ(status(), u"1 TV found"_s);
    EXPECT_FALSE(choiceMenu()->isVisible());
}

TEST_F(OptionsDialogSearchTest, SeveralFoundAreOfferedAndTheChoiceFillsHostAndModel)
{
    open(Stored, TvFillRule::Mode::OnRequest);
    clickFindTv();
    m_search->find(Nameless);
    m_search->find(Bedroom);
    m_search->find(LivingRoom);
    m_search->finish();
    EXPECT_EQ(m_dialog->values(), Stored);
    EXPECT_EQ(status(), u"3 TVs found"_s);
    // Offered, not dropped open: the note's link opens the list.
    QCoreApplication::processEvents();
    EXPECT_FALSE(choiceMenu()->isVisible());
    EXPECT_EQ(note(), u"<a href=\"choose\">Choose one of the 3 TVs found</a>"_s);
    Q_EMIT noteLabel()->linkActivated(u"choose"_s);
    // None calls itself a TV: by address.
    ASSERT_TRUE(runEventsUntil([&] { return choiceMenu()->isVisible(); }));
    EXPECT_EQ(choiceLabels(),
        (QStringList {u"192.168.1.20 \u2013 \u2068Living room\u2069 (\u2068UE40D5500\u2069)"_s,
            u"192.168.1.21 \u2013 \u2068Bedroom\u2069 (\u2068UE32D4000\u2069)"_s,
            u"192.168.1.30"_s}));

    choiceMenu()->actions().at(1)->trigger();
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(Bedroom.address));
    EXPECT_EQ(field(u"tvModelField"_s)->text(), QString::fromStdString(Bedroom.model));
    // A TV that did not tell its model leaves the field as it is.
    tvFinder()->showChoice();
    choiceMenu()->actions().at(2)->trigger();
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(Nameless.address));
    EXPECT_EQ(field(u"tvModelField"_s)->text(), QString::fromStdString(Bedroom.model));
}

// A crowd of devices with the port open (forged, or just many): the ones
// that call themselves a TV head the list, and it stays short enough to
// choose from; the status counts them all.
TEST_F(OptionsDialogSearchTest, AFloodOfHitsOffersTheTvsFirstAndAFewAtMost)
{
    open(Stored, TvFillRule::Mode::OnRequest);
    clickFindTv();
    const FoundTv hall {"192.168.1.200", 55000, "[TV] Hall", "UE40D5500", "192.168.1.10"};
    for (int host = 1; host <= 100; ++host) {
        m_search->find({"192.168.1." + std::to_string(host), 55000, "Box", "", "192.168.1.10"});
        if (host == 60)
            m_search->find(hall);
    }
    m_search->find(LivingRoom); // reported twice: counted once
    EXPECT_EQ(status(), u"Searching for TVs\u2026 101 found"_s);
    m_search->finish();
    EXPECT_EQ(status(), u"101 TVs found"_s);
    EXPECT_EQ(m_dialog->values(), Stored);
    openChoice();
    const QStringList labels = choiceLabels();
    ASSERT_EQ(labels.size(), 20);
    EXPECT_TRUE(labels.front().startsWith(u"192.168.1.200 "_s)) << labels.front().toStdString();
    EXPECT_TRUE(labels.at(1).startsWith(u"192.168.1.1 "_s)) << labels.at(1).toStdString();
    choiceMenu()->actions().front()->trigger();
    EXPECT_EQ(field(u"tvHostField"_s)->text(), u"192.168.1.200"_s);
}

// Wherever the focus is when the search ends, the list stays closed: open,
// it would cover the port and model fields and take the keyboard.
TEST_F(OptionsDialogSearchTest, TheListNeverOpensByItself)
{
    const struct {
        const char *name;
        TvFillRule::Mode mode;
        QString focused; // when the search ends
    } cases[] = {
        {"on request, Find TV focused", TvFillRule::Mode::OnRequest, u"findTvButton"_s},
        {"on request, host focused", TvFillRule::Mode::OnRequest, u"tvHostField"_s},
        {"on request, port focused", TvFillRule::Mode::OnRequest, u"tvPortField"_s},
        {"first run, host focused", TvFillRule::Mode::FirstRun, u"tvHostField"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(Stored, c.mode);
        if (c.mode == TvFillRule::Mode::OnRequest)
            clickFindTv();
        QWidget *focused = namedChild<QWidget>(*m_dialog, c.focused);
        focused->setFocus();
        m_search->find(Bedroom);
        m_search->find(LivingRoom);
        m_search->find(Nameless);
        m_search->finish();
        QTest::qWait(50); // a popup would be up by now
        EXPECT_FALSE(choiceMenu()->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(focused->hasFocus());
        EXPECT_TRUE(choiceArrow()->isVisible()); // one click away
        m_dialog->done(OptionsDialog::ResultCancel);
    }
}

// However the dialog ends with the list open, the list goes with it: left
// behind, it would take the next click anywhere on the desktop.
TEST_F(OptionsDialogSearchTest, TheListClosesWithTheDialogHoweverItEnds)
{
    const auto pressCancelAccessibly = [this] {
        QAccessibleInterface *cancel
            = QAccessible::queryAccessibleInterface(pushButton(u"Cancel"_s));
        cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    const struct {
        const char *name;
        std::function<void()> end;
        int result;
    } ways[] = {
        {"Cancel by mouse", [this] { QTest::mouseClick(pushButton(u"Cancel"_s), Qt::LeftButton); },
            OptionsDialog::ResultCancel},
        {"Cancel by keyboard", [this] { QTest::keyClick(pushButton(u"Cancel"_s), Qt::Key_Space); },
            OptionsDialog::ResultCancel},
        {"Cancel by its accessible action", pressCancelAccessibly, OptionsDialog::ResultCancel},
        {"Ok by mouse", [this] { QTest::mouseClick(pushButton(u"Ok"_s), Qt::LeftButton); },
            QDialog::Accepted},
        {"close box", [this] { m_dialog->close(); }, OptionsDialog::ResultCancel},
        {"hidden", [this] { m_dialog->hide(); }, -1},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        open(Stored, TvFillRule::Mode::OnRequest);
        clickFindTv();
        m_search->find(LivingRoom);
        m_search->find(Bedroom);
        m_search->finish();
        openChoice();
        m_result = -1;
        way.end();
        // The accessible press clicks as a key would: shown down a moment first.
        EXPECT_TRUE(runEventsUntil([&] { return !m_dialog->isVisible(); }));
        EXPECT_EQ(m_result, way.result);
        EXPECT_FALSE(choiceMenu()->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// A first run says which TV it filled in; the others are one click away.
TEST_F(OptionsDialogSearchTest, TheNoteNamesTheTvFilledInAndOpensTheList)
{
    open(detected(), TvFillRule::Mode::FirstRun);
    EXPECT_EQ(note(), QString());
    m_search->find(Bedroom);
    EXPECT_EQ(note(), u"Filled in: \u2068Bedroom\u2069 (\u2068UE32D4000\u2069)"_s);
    // Whichever answers first, the lower address ends in the fields.
    m_search->find(LivingRoom);
    m_search->find(Nameless);
    m_search->finish();
    EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(LivingRoom.address));
    EXPECT_EQ(field(u"tvModelField"_s)->text(), QString::fromStdString(LivingRoom.model));
    EXPECT_EQ(note(),
        u"Filled in: \u2068Living room\u2069 (\u2068UE40D5500\u2069) \u2013 "
        u"<a href=\"choose\">2 other TVs found</a>"_s);
    EXPECT_TRUE(noteLabel()->isVisible());
    EXPECT_FALSE(choiceMenu()->isVisible());

    Q_EMIT noteLabel()->linkActivated(u"choose"_s);
    ASSERT_TRUE(runEventsUntil([&] { return choiceMenu()->isVisible(); }));
    choiceMenu()->actions().at(1)->trigger(); // Bedroom
    EXPECT_EQ(note(),
        u"Filled in: \u2068Bedroom\u2069 (\u2068UE32D4000\u2069) \u2013 "
        u"<a href=\"choose\">2 other TVs found</a>"_s);

    // Typed over, the field holds no TV found: the note only offers the list.
    field(u"tvHostField"_s)->clear();
    typeInto(field(u"tvHostField"_s), u"tv.lan"_s);
    EXPECT_EQ(note(), u"<a href=\"choose\">Choose one of the 3 TVs found</a>"_s);
    m_dialog->done(OptionsDialog::ResultCancel);

    // Opened anew, nothing is said of the last search.
    open(Stored, TvFillRule::Mode::OnRequest);
    EXPECT_EQ(note(), QString());
}

// A long name takes more lines: the note is shown whole, the Remote PC group
// and the buttons move down, nothing overlaps.
TEST_F(OptionsDialogSearchTest, ALongNoteMovesWhatIsBelowIt)
{
    FoundTv longNamed = LivingRoom;
    longNamed.name = std::string(40, 'N');
    longNamed.model = std::string(40, 'M');
    open(detected(), TvFillRule::Mode::FirstRun);
    QWidget *tvGroup = noteLabel()->parentWidget();
    QWidget *pcGroup = field(u"pcNameField"_s)->parentWidget();
    const int designedHeight = m_dialog->height();
    const int gap = pcGroup->y() - tvGroup->geometry().bottom();

    m_search->find(longNamed);
    m_search->find(Bedroom);
    m_search->finish();
    ASSERT_GT(
        noteLabel()->fontMetrics().horizontalAdvance(noteLabel()->text()), noteLabel()->width());
    EXPECT_GE(noteLabel()->height(), noteLabel()->heightForWidth(noteLabel()->width()));
    EXPECT_TRUE(tvGroup->rect().contains(noteLabel()->geometry()));
    EXPECT_EQ(pcGroup->y() - tvGroup->geometry().bottom(), gap);
    EXPECT_GT(pushButton(u"Ok"_s)->y(), pcGroup->geometry().bottom());
    EXPECT_GT(m_dialog->height(), designedHeight);
    EXPECT_TRUE(m_dialog->rect().contains(QRect(
        pushButton(u"Ok"_s)->mapTo(m_dialog.get(), QPoint(0, 0)), pushButton(u"Ok"_s)->size())));

    m_dialog->setValues(Stored);
    EXPECT_EQ(m_dialog->height(), designedHeight);
}

TEST_F(OptionsDialogSearchTest, TheListOpensFromTheKeyboardOnceTvsAreFound)
{
    open(Stored, TvFillRule::Mode::OnRequest);
    ASSERT_TRUE(choiceArrow());
    EXPECT_FALSE(choiceArrow()->isVisible());
    QTest::keyClick(field(u"tvHostField"_s), Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(choiceMenu()->isVisible()); // nothing to choose yet

    findTvButton()->click();
    m_search->find(LivingRoom);
    m_search->find(Bedroom);
    m_search->finish();
    EXPECT_TRUE(choiceArrow()->isVisible());
    for (const QKeyCombination key : {Qt::ALT | Qt::Key_Down, QKeyCombination(Qt::Key_F4)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QTest::keyClick(field(u"tvHostField"_s), key.key(), key.keyboardModifiers());
        ASSERT_TRUE(runEventsUntil([&] { return choiceMenu()->isVisible(); }));
        // Escape closes only the list.
        QTest::keyClick(choiceMenu(), Qt::Key_Escape);
        ASSERT_TRUE(runEventsUntil([&] { return !choiceMenu()->isVisible(); }));
        EXPECT_TRUE(m_dialog->isVisible());
    }
    EXPECT_EQ(m_result, -1);
    EXPECT_EQ(m_dialog->values(), Stored);
}

// What was detected, loopback or not, is the program's: the TV filled in
// brings the address that reaches it (the detected one may be on another of
// the PC's networks). What the user typed stays.
TEST_F(OptionsDialogSearchTest, AnUntouchedDetectedPcAddressTakesTheAddressThatReachesTheTv)
{
    const struct {
        const char *name;
        QString detectedAddress;
        QString typed; // into "PC RemoteHost :" before the TV is found
        QString expected;
    } cases[] = {
        {"loopback, untouched", u"127.0.1.1"_s, {},
            QString::fromStdString(LivingRoom.localAddress)},
        {"on another network", u"192.168.1.34"_s, {},
            QString::fromStdString(LivingRoom.localAddress)},
        {"edited by the user", u"127.0.1.1"_s, u"10.9.8.7"_s, u"10.9.8.7"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OptionsValues values = detected();
        values.pcAddress = c.detectedAddress;
        open(values, TvFillRule::Mode::FirstRun);
        if (!c.typed.isEmpty()) {
            field(u"pcAddressField"_s)->clear();
            typeInto(field(u"pcAddressField"_s), c.typed);
        }
        m_search->find(LivingRoom);
        EXPECT_EQ(field(u"tvHostField"_s)->text(), QString::fromStdString(LivingRoom.address));
        EXPECT_EQ(field(u"pcAddressField"_s)->text(), c.expected);
        m_dialog->done(OptionsDialog::ResultCancel);
    }
}

TEST_F(OptionsDialogSearchTest, TheButtonShowsTheSearchAndStopsIt)
{
    SearchButton *button = findTvButton();
    open(Stored, TvFillRule::Mode::OnRequest);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->accessibleName(), u"Find TV"_s);
    EXPECT_EQ(button->text(), u"Find TV"_s);
    EXPECT_FALSE(button->isSearching());

    clickFindTv();
    EXPECT_TRUE(m_search->isRunning());
    EXPECT_TRUE(button->isSearching());
    EXPECT_EQ(button->text(), u"Stop"_s);
    EXPECT_EQ(button->accessibleName(), u"Find TV"_s);
    m_search->find(LivingRoom);

    clickFindTv();
    EXPECT_EQ(m_search->cancels, 1);
    EXPECT_FALSE(m_search->isRunning());
    EXPECT_FALSE(button->isSearching());
    EXPECT_EQ(button->text(), u"Find TV"_s);
    EXPECT_EQ(status(), u"Search stopped: 1 TV found"_s);
    m_search->straySignals(Bedroom);
    EXPECT_EQ(m_dialog->values(), Stored);
    EXPECT_EQ(status(), u"Search stopped: 1 TV found"_s);

    // Again, and stopped before anything is found.
    clickFindTv();
    EXPECT_EQ(m_search->starts, 2);
    EXPECT_TRUE(button->isSearching());
    clickFindTv();
    EXPECT_EQ(m_search->cancels, 2);
    EXPECT_EQ(status(), u"Search stopped"_s);
    EXPECT_FALSE(choiceArrow()->isVisible());
}

// As a screen reader sees and drives it: a push button (not a check box),
// pressed while searching, whose press action starts and stops the search
// as a click does; no toggle action that would only flip a mark.
TEST_F(OptionsDialogSearchTest, AssistiveTechnologyPressesFindTvLikeAClick)
{
    open(Stored, TvFillRule::Mode::OnRequest);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(findTvButton());
    ASSERT_NE(button, nullptr);
    QAccessibleActionInterface *actions = button->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), u"Find TV"_s);
    EXPECT_FALSE(button->state().checkable);
    EXPECT_FALSE(button->state().pressed);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_search->starts, 1);
    EXPECT_TRUE(m_search->isRunning());
    EXPECT_TRUE(button->state().pressed);
    EXPECT_FALSE(button->state().checked);
    EXPECT_EQ(status(), u"Searching for TVs\u2026"_s);

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_search->cancels, 1);
    EXPECT_FALSE(button->state().pressed);
    EXPECT_EQ(status(), u"Search stopped"_s);

    // A search that ends by itself lets the button up.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(button->state().pressed);
    m_search->finish();
    EXPECT_FALSE(button->state().pressed);
    EXPECT_EQ(m_search->starts, 2);
}

TEST_F(OptionsDialogSearchTest, EndingTheDialogEndsTheSearch)
{
    const struct {
        const char *name;
        std::function<void()> end;
        int result;
    } ways[] = {
        {"Ok", [this] { pushButton(u"Ok"_s)->click(); }, QDialog::Accepted},
        {"Cancel", [this] { pushButton(u"Cancel"_s)->click(); }, OptionsDialog::ResultCancel},
        {"close box", [this] { m_dialog->close(); }, OptionsDialog::ResultCancel},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const int cancelsBefore = m_search->cancels;
        open(detected(), TvFillRule::Mode::FirstRun);
        ASSERT_TRUE(m_search->isRunning());
        m_result = -1;
        way.end();
        EXPECT_EQ(m_result, way.result);
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_search->cancels, cancelsBefore + 1);
        EXPECT_FALSE(m_search->isRunning());
        m_search->straySignals(LivingRoom);
        EXPECT_EQ(m_dialog->values().tvHost, detected().tvHost);
    }
}

TEST_F(OptionsDialogSearchTest, TheStatusStripSaysHowManyTvsWereFound)
{
    const struct {
        QList<FoundTv> tvs;
        QString status;
    } cases[] = {
        {{}, u"No TV found on this network"_s},
        {{LivingRoom}, u"1 TV found"_s},
        {{LivingRoom, Bedroom}, u"2 TVs found"_s},
        {{LivingRoom, Bedroom, Nameless}, u"3 TVs found"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        open(Stored, TvFillRule::Mode::OnRequest);
        findTvButton()->click();
        for (const FoundTv &tv : c.tvs)
            m_search->find(tv);
        m_search->finish();
        EXPECT_EQ(status(), c.status);
        EXPECT_FALSE(findTvButton()->isSearching());
        m_dialog->done(OptionsDialog::ResultCancel);
    }
}

TEST_F(OptionsDialogSearchTest, AProblemKeepsTheStripUntilItIsMended)
{
    open(detected(), TvFillRule::Mode::FirstRun);
    field(u"tvHostField"_s)->clear();
    pushButton(u"Ok"_s)->click();
    const QString problem = status();
    ASSERT_NE(problem, u"Searching for TVs\u2026"_s);
    m_search->finish();
    EXPECT_EQ(status(), problem);
    typeInto(field(u"tvHostField"_s), u"tv"_s);
    EXPECT_EQ(status(), u"No TV found on this network"_s);
}

TEST_F(OptionsDialogSearchTest, FindTvWithoutAUsablePortMarksThePort)
{
    // "notaport" is a service name the services database lacks: that is
    // known once it is looked up, off the GUI thread.
    for (const QString &port : {u"notaport"_s, u"0"_s, u"00"_s, u""_s, u"65536"_s, u"+5"_s}) {
        SCOPED_TRACE(port.toStdString());
        OptionsValues values = Stored;
        values.tvPort = port;
        open(values, TvFillRule::Mode::OnRequest);
        clickFindTv();
        EXPECT_TRUE(runEventsUntil([&] { return field(u"tvPortField"_s)->hasFocus(); }, 5000));
        EXPECT_EQ(m_search->starts, 0);
        EXPECT_FALSE(findTvButton()->isSearching());
        EXPECT_FALSE(status().isEmpty());
        m_dialog->done(OptionsDialog::ResultCancel);
    }
    // A service name is a port, looked up on another thread: the click
    // returns before the search starts, the button pressed meanwhile.
    OptionsValues values = Stored;
    values.tvPort = u"http"_s;
    open(values, TvFillRule::Mode::OnRequest);
    clickFindTv();
    EXPECT_EQ(m_search->starts, 0);
    EXPECT_TRUE(findTvButton()->isSearching());
    ASSERT_TRUE(runEventsUntil([&] { return m_search->starts == 1; }, 5000));
    EXPECT_EQ(m_search->startedPort, 80);
    m_dialog->done(OptionsDialog::ResultCancel);

    // Stopped while the name is looked up: no search starts after all.
    open(values, TvFillRule::Mode::OnRequest);
    clickFindTv();
    clickFindTv();
    EXPECT_FALSE(findTvButton()->isSearching());
    EXPECT_EQ(status(), u"Search stopped"_s);
    QTest::qWait(200);
    EXPECT_EQ(m_search->starts, 1);
}

TEST(OptionsDialogWithoutSearch, FindTvIsDisabledAndAFirstRunOpensAsBefore)
{
    QWidget main;
    OptionsDialog dialog(&main);
    dialog.setValues(detected(), TvFillRule::Mode::FirstRun);
    dialog.open();
    ASSERT_TRUE(runEventsUntil([&] { return dialog.isVisible(); }));
    EXPECT_FALSE(namedChild<QPushButton>(dialog, u"findTvButton"_s)->isEnabled());
    EXPECT_EQ(namedChild<QPushButton>(dialog, u"findTvButton"_s)->accessibleName(), u"Find TV"_s);
    EXPECT_EQ(namedChild<QLabel>(dialog, u"problemLabel"_s)->text(), QString());
    EXPECT_EQ(dialog.values(), detected());
    dialog.done(OptionsDialog::ResultCancel);
}

} // namespace
