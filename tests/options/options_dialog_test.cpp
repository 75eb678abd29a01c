/*
 * Drives a live OptionsDialog as a user would, by clicking its buttons, sending key events and
 * setting or typing field text, and checks the results it reports through finished(). Each test
 * gets a fresh dialog opened over a parent widget, with its result captured in the fixture.
 * Helpers find widgets by caption or object name and check the problem label's layout. The tests
 * cover the preset texts and their labels, the tab order, that Enter and Escape end nothing, the
 * button results, the refusal of an unusable host or port, the off-thread service-name lookup, the
 * growing message strip, and which fields count as edited.
 */
#include "event_loop.h"
#include "named_child.h"
#include "options_dialog.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slot is connected before open() so that every finish is recorded; m_result stays -1
        // until then, and the tests read -1 as "the dialog has not ended".
        QObject::connect(&m_dialog, &QDialog::finished, &m_dialog, [this](int r) { m_result = r; });
        m_dialog.open();
        // ASSERT_TRUE stops the test when the dialog never becomes visible, so no test body runs
        // against a hidden dialog.
        ASSERT_TRUE(runEventsUntil([&] { return m_dialog.isVisible(); }));
    }

    // Returns the first button whose text equals the caption exactly, or nullptr when none does.
    QPushButton *pushButton(const QString &caption) const
    {
        for (auto *button : m_dialog.findChildren<QPushButton *>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }

    // The dialog's parts, by the names they carry.
    QLineEdit *field(const QString &name) const { return namedChild<QLineEdit>(m_dialog, name); }
    QPushButton *findTvButton() const
    {
        return namedChild<QPushButton>(m_dialog, u"findTvButton"_s);
    }
    QLabel *problemLabel() const { return namedChild<QLabel>(m_dialog, u"problemLabel"_s); }

    void pressKey(int key)
    {
        // Falls back to the dialog when no widget has focus; sendEvent delivers the press
        // synchronously, and no key release follows it.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &m_dialog;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // As the user types: textEdited, unlike setText, follows.
    static void typeInto(QWidget *field, const QString &text)
    {
        for (const QChar c : text) {
            // Key code 0 with the character as event text makes a line edit insert it as typed
            // input, so textEdited is emitted.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }

    static QString accessibleDescription(QWidget *widget)
    {
        // The Description text is what an assistive tool reads for the widget; the call expects an
        // accessible interface to exist for it.
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    }

    // A label's text fits in it, and the label in the dialog.
    void expectShownWhole(QLabel *label) const
    {
        EXPECT_TRUE(label->wordWrap());
        // heightForWidth at the current width gives the height that all wrapped lines need, so a
        // shorter label would cut off lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        // The label's rectangle is mapped into dialog coordinates so that a label reaching past
        // the dialog's edge fails the check.
        const QRect inDialog(label->mapTo(&m_dialog, QPoint(0, 0)), label->size());
        EXPECT_TRUE(m_dialog.rect().contains(inDialog)) << label->text().toStdString();
    }

    QWidget m_main;
    // m_main is declared first, so it is built before the dialog it parents and destroyed after
    // it.
    OptionsDialog m_dialog {&m_main};
    int m_result = -1;
};

TEST_F(OptionsDialogTest, FieldsCaptionAndPresetTexts)
{
    EXPECT_EQ(m_dialog.windowTitle(), u"Samsung Tv Options"_s);
    const struct {
        QLineEdit *field;
        QString label;
        QString text;
    } fields[] = {
        {field(u"tvHostField"_s), u"TV RemoteHost :"_s, u"192.168.1.33"_s},
        {field(u"tvPortField"_s), u"TV RemotePort :"_s, u"55000"_s},
        {field(u"tvModelField"_s), u"TV Model :"_s, u"D5500"_s},
        {field(u"pcNameField"_s), u"PC Name :"_s, u""_s},
        {field(u"pcAddressField"_s), u"PC RemoteHost :"_s, u"192.168.1.34"_s},
        {field(u"pcMacField"_s), u"PC MacAdress :"_s, u""_s},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.label.toStdString());
        EXPECT_EQ(f.field->text(), f.text);
        // Every field is expected to have the same fixed size.
        EXPECT_EQ(f.field->size(), QSize(121, 21));
        const auto labels = m_dialog.findChildren<QLabel *>();
        // Each field needs a label with its exact caption whose buddy is that field, so the
        // label's shortcut and accessible name point to it.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
            [&](QLabel *l) { return l->text() == f.label && l->buddy() == f.field; }));
    }
}

TEST_F(OptionsDialogTest, FocusStartsOnTheTvHostAndFollowsTheTabOrder)
{
    ASSERT_TRUE(runEventsUntil([&] { return field(u"tvHostField"_s)->hasFocus(); }));
    QWidget *const expected[] = {field(u"tvPortField"_s), field(u"tvModelField"_s),
        field(u"pcAddressField"_s), field(u"pcMacField"_s), field(u"pcNameField"_s),
        pushButton(u"Cancel"_s), pushButton(u"Ok"_s), findTvButton(), field(u"tvHostField"_s)};
    QWidget *at = field(u"tvHostField"_s);
    for (QWidget *next : expected) {
        at = at->nextInFocusChain();
        // Widgets that take no focus, such as labels, are skipped, as the Tab key would skip them.
        while (at->focusPolicy() == Qt::NoFocus)
            at = at->nextInFocusChain();
        // The list ends at tvHostField again, so the focus chain must wrap around to where it
        // started.
        EXPECT_EQ(at, next) << at->metaObject()->className();
    }
}

TEST_F(OptionsDialogTest, EnterAndEscapeEndNothing)
{
    ASSERT_TRUE(runEventsUntil([&] { return field(u"tvHostField"_s)->hasFocus(); }));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Escape);
    pushButton(u"Ok"_s)->setFocus();
    // Enter on the focused Ok button must not end the dialog either.
    pressKey(Qt::Key_Return);
    // Processes any queued events, so a close posted by one of the key presses would already have
    // happened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_result, -1);
}

TEST_F(OptionsDialogTest, ButtonsAndTheCloseBoxGiveTheirResults)
{
    pushButton(u"Ok"_s)->click();
    EXPECT_EQ(m_result, QDialog::Accepted);

    // open() shows the dialog again after each result, so that the next button can be clicked.
    m_dialog.open();
    pushButton(u"Cancel"_s)->click();
    EXPECT_EQ(m_result, OptionsDialog::ResultCancel);

    m_dialog.open();
    // Reset so that the result checked next comes from the close box and is not left over from
    // Cancel.
    m_result = -1;
    m_dialog.close();
    EXPECT_EQ(m_result, OptionsDialog::ResultCancel);
}

TEST_F(OptionsDialogTest, OkWithAFieldTheSenderCannotUseMarksItAndStaysOpen)
{
    const struct {
        const char *name;
        QString field;
        QString text;
    } cases[] = {
        {"port not a number", u"tvPortField"_s, u"notaport"_s},
        {"port out of range", u"tvPortField"_s, u"65536"_s},
        {"port 0, where no TV listens", u"tvPortField"_s, u"0"_s},
        {"empty port", u"tvPortField"_s, u""_s},
        {"empty host", u"tvHostField"_s, u""_s},
    };
    const QColor normal = field(u"tvModelField"_s)->palette().color(QPalette::Base);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Presets are restored for each case, so only the one field under test is unusable.
        m_dialog.setValues(OptionsValues::presets());
        QLineEdit *marked = field(c.field);
        marked->setText(c.text);
        pushButton(u"Ok"_s)->click();
        // "notaport" is a service name the database lacks: known once looked up.
        EXPECT_TRUE(runEventsUntil([&] { return !problemLabel()->text().isEmpty(); }, 5000));
        EXPECT_EQ(m_result, -1);
        EXPECT_TRUE(m_dialog.isVisible());
        // The marked field's background has to differ from the base colour of a field that is not
        // marked.
        EXPECT_NE(marked->palette().color(QPalette::Base), normal);
        EXPECT_TRUE(runEventsUntil([&] { return marked->hasFocus(); }, 1000));
        // What a screen reader says as the focus lands on the field.
        EXPECT_EQ(accessibleDescription(marked), problemLabel()->text());
        expectShownWhole(problemLabel());
    }

    // Typing into the marked field takes the mark away; a usable port ends it.
    field(u"tvHostField"_s)->setText(u"tv"_s);
    field(u"tvPortField"_s)->clear();
    typeInto(field(u"tvPortField"_s), u"55000"_s);
    EXPECT_EQ(problemLabel()->text(), QString());
    EXPECT_EQ(field(u"tvHostField"_s)->palette().color(QPalette::Base), normal);
    for (const QString &name : {u"tvHostField"_s, u"tvPortField"_s})
        EXPECT_EQ(accessibleDescription(field(name)), QString()) << name.toStdString();
    pushButton(u"Ok"_s)->click();
    EXPECT_EQ(m_result, QDialog::Accepted);
    // The accepted values carry the port exactly as it was typed.
    EXPECT_EQ(m_dialog.values().tvPort, u"55000"_s);
}

// The services database may be served over the network: "Ok" does not wait
// for it on the GUI thread, and ends the dialog once the name is known.
TEST_F(OptionsDialogTest, OkWithAServiceNameEndsTheDialogOnceItIsLookedUp)
{
    m_dialog.setValues(OptionsValues::presets());
    field(u"tvPortField"_s)->setText(u"http"_s);
    pushButton(u"Ok"_s)->click();
    // Right after the click nothing has ended, because the name is still being looked up.
    EXPECT_EQ(m_result, -1); // looked up on another thread
    ASSERT_TRUE(runEventsUntil([&] { return m_result == QDialog::Accepted; }, 5000));
    // The service name itself is kept as the port, not a number looked up for it.
    EXPECT_EQ(m_dialog.values().tvPort, u"http"_s);

    // A field edited while the name is looked up: that "Ok" lapses.
    m_result = -1;
    m_dialog.setValues(OptionsValues::presets());
    m_dialog.open();
    field(u"tvPortField"_s)->setText(u"http"_s);
    pushButton(u"Ok"_s)->click();
    field(u"tvModelField"_s)->setText(u"D5501"_s);
    // Gives a pending lookup 300 ms to finish; the edited model must keep that earlier Ok from
    // ending the dialog.
    QTest::qWait(300);
    EXPECT_EQ(m_result, -1);
    EXPECT_TRUE(m_dialog.isVisible());
}

// The longest of the dialog's messages is shown whole: the strip grows
// to hold it, downwards, and shrinks back once it is mended.
TEST_F(OptionsDialogTest, AMessageWrapsAndTheStripGrowsToHoldIt)
{
    const QSize designed = m_dialog.size();
    // The Ok button's geometry is recorded so that the message's growth can be shown to leave the
    // button where it was.
    const QRect okButton = pushButton(u"Ok"_s)->geometry();
    field(u"tvPortField"_s)->setText(u"0"_s);
    pushButton(u"Ok"_s)->click();
    ASSERT_TRUE(runEventsUntil([&] { return !problemLabel()->text().isEmpty(); }, 5000));
    // Makes sure the message is wider than the label, so that wrapping is really exercised.
    ASSERT_GT(problemLabel()->fontMetrics().horizontalAdvance(problemLabel()->text()),
        problemLabel()->width()); // more than one line's worth
    expectShownWhole(problemLabel());
    EXPECT_GT(m_dialog.height(), designed.height());
    EXPECT_EQ(m_dialog.width(), designed.width());
    EXPECT_EQ(pushButton(u"Ok"_s)->geometry(), okButton);

    field(u"tvPortField"_s)->clear();
    typeInto(field(u"tvPortField"_s), u"55000"_s);
    // Once a usable port is typed, the dialog returns to exactly its designed size.
    EXPECT_EQ(m_dialog.size(), designed);
}

TEST_F(OptionsDialogTest, NewValuesClearAnEarlierMark)
{
    field(u"tvPortField"_s)->setText(u"x"_s);
    pushButton(u"Ok"_s)->click();
    ASSERT_TRUE(runEventsUntil([&] { return !problemLabel()->text().isEmpty(); }, 5000));
    const OptionsValues stored {u"tv"_s, u"1"_s, u"M"_s, u"10.0.0.1"_s, u"mac"_s, u"name"_s};
    // Setting values over a marked field must both store them exactly and clear the mark, its
    // message and its description.
    m_dialog.setValues(stored);
    EXPECT_EQ(m_dialog.values(), stored);
    EXPECT_EQ(problemLabel()->text(), QString());
    EXPECT_EQ(accessibleDescription(field(u"tvPortField"_s)), QString());
    // The port's background is compared with an unmarked field, not with a fixed colour.
    EXPECT_EQ(field(u"tvPortField"_s)->palette().color(QPalette::Base),
        field(u"tvModelField"_s)->palette().color(QPalette::Base));
}

// A field counts as edited when its text differs from what setValues()
// showed, whoever changed it: typing, or a fill by another part of the
// dialog (setText).
TEST_F(OptionsDialogTest, ShownValuesTellEditedFieldsFromUntouchedOnes)
{
    const OptionsValues stored {
        u"tv"_s, u"1"_s, QString(2047, u'M'), u"10.0.0.1"_s, u"mac"_s, u"caf\uFFFD"_s};
    m_dialog.setValues(stored);
    EXPECT_EQ(m_dialog.shownValues(), stored);
    EXPECT_TRUE(editedEntries(m_dialog.shownValues(), m_dialog.values()).empty());

    field(u"tvHostField"_s)->setText(u"other-tv"_s);
    field(u"pcMacField"_s)->clear();
    // Typed back to its shown text, the MAC counts as unedited, even though it was cleared and
    // retyped.
    typeInto(field(u"pcMacField"_s), u"mac"_s); // typed back as it was
    field(u"pcNameField"_s)->setFocus();
    // The "!" lands after the existing text, so the name becomes the shown name followed by "!".
    typeInto(field(u"pcNameField"_s), u"!"_s);
    const std::vector<SettingsEntry> edited
        = editedEntries(m_dialog.shownValues(), m_dialog.values());
    ASSERT_EQ(edited.size(), 2u);
    // Only the host and the name come back, in that order, each with its settings key and its
    // current text.
    EXPECT_EQ(edited[0].key + '=' + edited[0].value, "RemoteHost=other-tv");
    EXPECT_EQ(edited[1].key + '=' + edited[1].value, "RemoteName=caf\uFFFD!");
    EXPECT_EQ(m_dialog.shownValues(), stored); // what was shown, not what is there
}

} // namespace
