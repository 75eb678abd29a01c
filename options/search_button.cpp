/*
 * A push button that can be shown held down while a search runs, both on screen and to assistive
 * technology. setSearching() records the state, repaints, and announces a change of the pressed
 * state. initStyleOption() adds State_On when drawing. An accessible interface, made by a factory
 * that the first button constructed installs, reports the button as pressed while it searches or
 * is physically down.
 */
#include "search_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStyleOptionButton>

namespace {

class SearchButtonAccessible final : public QAccessibleWidget {
public:
    explicit SearchButtonAccessible(SearchButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Pressed covers both cases, so a screen reader hears the button as down for the whole
        // search.
        state.pressed = button()->isSearching() || button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // A disabled button offers no press action, and doAction() refuses one too.
        if (button()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        // Synchronous, like a click with the mouse: the search starts (or
        // stops) before the call returns.
        if (actionName == pressAction() && button()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    SearchButton *button() const { return static_cast<SearchButton *>(widget()); }
};

QAccessibleInterface *searchButtonAccessible(const QString &, QObject *object)
{
    // Any other object gets nullptr, so Qt's other factories and defaults answer for it.
    if (auto *button = qobject_cast<SearchButton *>(object))
        return new SearchButtonAccessible(button);
    return nullptr;
}

} // namespace

SearchButton::SearchButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    // A function-local static, so the factory is installed once per process.
    static const bool installed = [] {
        QAccessible::installFactory(searchButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void SearchButton::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    update();
    // Only the pressed flag is marked as changed; state() then gives its new value.
    QAccessible::State changed;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void SearchButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    // Drawn down while the search runs, as the checked button was.
    if (m_searching)
        option->state |= QStyle::State_On;
}
