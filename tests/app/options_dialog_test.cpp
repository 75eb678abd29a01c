/*
 * Tests the options dialog while it is open over a parent widget: its title, labels, preset texts
 * and field sizes, the tab order, that Enter and Escape close nothing, and the result each way of
 * closing it gives. The fixture opens it in SetUp and records the result of QDialog::finished.
 */
#include "event_loop.h"
#include "options_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_result stays -1 until the dialog finishes, so -1 means nothing ended it.
        QObject::connect(&m_dialog, &QDialog::finished, &m_dialog, [this](int r) { m_result = r; });
        m_dialog.open();
        // Waits for the dialog to show before any test looks at focus or sends keys.
        ASSERT_TRUE(RunEventsUntil([&] { return m_dialog.isVisible(); }));
    }

    // First child button whose caption matches exactly; nullptr when none does.
    QPushButton *Button(const QString &caption) const
    {
        for (auto *button : m_dialog.findChildren<QPushButton *>())
            if (button->text() == caption)
                return button;
        return nullptr;
    }

    void Key(int key)
    {
        // Keys go to the focused widget, or to the dialog when nothing has focus; sendEvent
        // delivers at once, so the effect is visible on return.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &m_dialog;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // Declared before the dialog so it is built first and destroyed last; the dialog, its child,
    // goes first and leaves its parent.
    QWidget m_main;
    TfrmOptions m_dialog{&m_main};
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
        {m_dialog.Edit1, u"TV RemoteHost :"_s, u"192.168.1.33"_s},
        {m_dialog.Edit2, u"TV RemotePort :"_s, u"55000"_s},
        {m_dialog.Edit4, u"TV Model :"_s, u"D5500"_s},
        {m_dialog.Edit6, u"PC Name :"_s, u""_s},
        {m_dialog.Edit3, u"PC RemoteHost :"_s, u"192.168.1.34"_s},
        {m_dialog.Edit5, u"PC MacAdress :"_s, u""_s},
    };
    for (const auto &f : fields) {
        SCOPED_TRACE(f.label.toStdString());
        EXPECT_EQ(f.field->text(), f.text);
        EXPECT_EQ(f.field->size(), QSize(121, 21));
        const auto labels = m_dialog.findChildren<QLabel *>();
        // A label counts only if it shows the caption and has this field as its buddy.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) {
            return l->text() == f.label && l->buddy() == f.field;
        }));
    }
}

TEST_F(OptionsDialogTest, FocusStartsOnTheTvHostAndFollowsTheTabOrder)
{
    ASSERT_TRUE(RunEventsUntil([&] { return m_dialog.Edit1->hasFocus(); }));
    // Seven stops after Edit1, then back to it, proving the chain wraps.
    QWidget *const expected[] = {m_dialog.Edit2, m_dialog.Edit4, m_dialog.Edit3, m_dialog.Edit5,
                                 m_dialog.Edit6, Button(u"Cancel"_s), Button(u"Ok"_s),
                                 m_dialog.Edit1};
    QWidget *at = m_dialog.Edit1;
    for (QWidget *next : expected) {
        at = at->nextInFocusChain();
        // Labels and other widgets that take no focus are skipped.
        while (at->focusPolicy() == Qt::NoFocus)
            at = at->nextInFocusChain();
        EXPECT_EQ(at, next) << at->metaObject()->className();
    }
}

TEST_F(OptionsDialogTest, EnterAndEscapeEndNothing)
{
    ASSERT_TRUE(RunEventsUntil([&] { return m_dialog.Edit1->hasFocus(); }));
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    Button(u"Ok"_s)->setFocus();
    Key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_result, -1);
}

TEST_F(OptionsDialogTest, ButtonsAndTheCloseBoxGiveTheirResults)
{
    Button(u"Ok"_s)->click();
    EXPECT_EQ(m_result, TfrmOptions::ResultOk);

    m_dialog.open();
    Button(u"Cancel"_s)->click();
    EXPECT_EQ(m_result, TfrmOptions::ResultCancel);

    m_dialog.open();
    // Reset so that the Cancel result left by the previous close cannot pass this check.
    m_result = -1;
    m_dialog.close();
    EXPECT_EQ(m_result, TfrmOptions::ResultCancel);
}

} // namespace
