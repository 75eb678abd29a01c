#pragma once

#include <QPushButton>

// A push button that starts and stops a search, and stays pressed while the
// search runs. Not a checkable button: a screen reader would announce it as
// a check box, and its "Toggle" action would flip the mark without
// starting anything. Here assistive technology sees a push button, pressed
// while searching, whose press action does exactly what a click does.
class SearchButton final : public QPushButton {
    Q_OBJECT

public:
    explicit SearchButton(const QString &text, QWidget *parent = nullptr);

    void setSearching(bool searching);
    bool isSearching() const { return m_searching; }

protected:
    void initStyleOption(QStyleOptionButton *option) const override;

private:
    bool m_searching = false;
};
