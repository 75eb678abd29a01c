#pragma once

#include <QWidget>

#include <array>

class QLabel;

// The main window's status bar: four sunken panels of fixed widths, the
// last one stretching to the right edge.
class StatusPanels final : public QWidget {
    Q_OBJECT

public:
    explicit StatusPanels(QWidget *parent);

    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;
    void setPanelToolTip(int index, const QString &toolTip);
    QString panelToolTip(int index) const;

    static constexpr int PanelCount = 4;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<QLabel *, PanelCount> m_panels {};
};
