/*
 * Lays out four sunken labels as a status bar. resizeEvent gives the first three fixed widths and
 * the last the rest, and the setters and getters reach each label by its index.
 */
#include "status_panels.h"

#include <QLabel>

namespace {
// The third panel holds the TV's state, wider than the 100 pixels it had
// while it only counted clicks.
constexpr std::array<int, StatusPanels::PanelCount - 1> FixedWidths = {150, 200, 150};
// Each fixed panel gives up Gap pixels on its right and at its top, leaving a blank line between
// panels.
constexpr int Gap = 2;
} // namespace

StatusPanels::StatusPanels(QWidget *parent)
    : QWidget(parent)
{
    for (auto &panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
    }
    m_panels.back()->setText(QStringLiteral("Telequill"));
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    // at() throws std::out_of_range for any index outside 0..3.
    m_panels.at(static_cast<size_t>(index))->setText(text);
}

QString StatusPanels::panelText(int index) const
{
    return m_panels.at(static_cast<size_t>(index))->text();
}

void StatusPanels::setPanelToolTip(int index, const QString &toolTip)
{
    m_panels.at(static_cast<size_t>(index))->setToolTip(toolTip);
}

QString StatusPanels::panelToolTip(int index) const
{
    return m_panels.at(static_cast<size_t>(index))->toolTip();
}

void StatusPanels::resizeEvent(QResizeEvent *)
{
    int x = 0;
    for (size_t i = 0; i < FixedWidths.size(); ++i) {
        m_panels[i]->setGeometry(x, Gap, FixedWidths[i] - Gap, height() - Gap);
        x += FixedWidths[i];
    }
    // The last panel starts at x = 500 (150 + 200 + 150) and takes whatever width remains, which
    // is zero or less in a bar narrower than that.
    m_panels.back()->setGeometry(x, Gap, width() - x, height() - Gap);
}
