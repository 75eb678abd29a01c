#include "frame_placing.h"

#include "screen_areas.h"
#include "screen_fit.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

QPoint clientPlace(QPoint place, const QMargins &margins)
{
    return place + QPoint(margins.left(), margins.top());
}

// The window's client area where its frame, `margins` around it, has its
// top left corner at `place`, or as near as keeps it on the screens.
void setClientGeometry(QWidget &window, QPoint place, const QMargins &margins)
{
    const QPoint fitted = placeOnScreens(place, window.size().grownBy(margins), screenAreas());
    // setGeometry(), never move(): it places the client area.
    window.setGeometry(QRect(clientPlace(fitted, margins), window.size()));
}

// Waits for the window to show, then moves it by what the margins it was
// placed with missed; once.
class FrameCorrection final : public QObject {
public:
    FrameCorrection(QWidget &window, QPoint place, const QMargins &margins)
        : QObject(&window)
        , m_window(window)
        , m_place(place)
        , m_margins(margins)
    {
        setObjectName(Name);
        window.windowHandle()->installEventFilter(this);
    }

    static constexpr QLatin1StringView Name {"frameCorrection"};

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (const QMargins margins = frameMargins(m_window); margins != m_margins)
                setClientGeometry(m_window, m_place, margins);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &m_window;
    QPoint m_place;
    QMargins m_margins;
};

} // namespace

QMargins frameMargins(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QPoint framePlace(const QWidget &window)
{
    const QMargins margins = frameMargins(window);
    return window.geometry().topLeft() - QPoint(margins.left(), margins.top());
}

void placeFrame(QWidget &window, QPoint place, QMargins margins)
{
    setClientGeometry(window, place, margins);
    if (window.isVisible())
        return;
    window.winId(); // the window handle, for the correction to watch
    // A later place replaces an earlier one not shown yet.
    delete window.findChild<QObject *>(FrameCorrection::Name, Qt::FindDirectChildrenOnly);
    new FrameCorrection(window, place, margins);
}
