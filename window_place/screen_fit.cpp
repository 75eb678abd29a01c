#include "screen_fit.h"

#include <algorithm>
#include <cstdint>

namespace {

// Enough of a frame's top edge to take hold of it with the pointer.
constexpr int MinimumGrip = 40;
// Between a window's frame and the one beside it.
constexpr int Gap = 8;

// The start of a span of `length` moved into [low, high] as far as it fits,
// its low end first.
int clampedSpan(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high + 1 - length));
}

QPoint clampedInto(QPoint topLeft, QSize size, const QRect &screen)
{
    return {clampedSpan(topLeft.x(), size.width(), screen.left(), screen.right()),
        clampedSpan(topLeft.y(), size.height(), screen.top(), screen.bottom())};
}

bool canBeTaken(const QRect &frame, const QList<QRect> &screens)
{
    const QRect topEdge(frame.left(), frame.top(), frame.width(), 1);
    const int grip = std::min(MinimumGrip, frame.width());
    return std::any_of(screens.begin(), screens.end(),
        [&](const QRect &screen) { return (topEdge & screen).width() >= grip; });
}

// How far apart two rectangles are, squared; 0 where they overlap or touch.
std::int64_t gapSquared(const QRect &a, const QRect &b)
{
    const std::int64_t dx = std::max({0, a.left() - b.right() - 1, b.left() - a.right() - 1});
    const std::int64_t dy = std::max({0, a.top() - b.bottom() - 1, b.top() - a.bottom() - 1});
    return dx * dx + dy * dy;
}

std::int64_t overlapArea(const QRect &a, const QRect &b)
{
    const QRect common = a & b;
    return std::int64_t(common.width()) * common.height();
}

} // namespace

QPoint placeOnScreens(QPoint topLeft, QSize size, const QList<QRect> &screens)
{
    const QRect frame(topLeft, size);
    if (screens.isEmpty() || canBeTaken(frame, screens))
        return topLeft;
    // The closest; of screens it overlaps, the one holding most of it.
    const auto nearest
        = std::min_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
              const std::int64_t gapA = gapSquared(frame, a);
              const std::int64_t gapB = gapSquared(frame, b);
              return gapA != gapB ? gapA < gapB : overlapArea(frame, a) > overlapArea(frame, b);
          });
    return clampedInto(topLeft, size, *nearest);
}

namespace {

// One side of the window: where the new one goes, kept within the screen
// along that side, and whether the screen has room for it there.
struct Side {
    QPoint at;
    bool fits;
};

Side sideOf(const QRect &window, QSize size, const QRect &screen, int index)
{
    const int y = clampedSpan(window.top(), size.height(), screen.top(), screen.bottom());
    const int x = clampedSpan(window.left(), size.width(), screen.left(), screen.right());
    const bool tallEnough = size.height() <= screen.height();
    const bool wideEnough = size.width() <= screen.width();
    switch (index) {
    case 0: // right
        return {{window.right() + 1 + Gap, y},
            tallEnough && window.right() + Gap + size.width() <= screen.right()};
    case 1: // left
        return {{window.left() - Gap - size.width(), y},
            tallEnough && window.left() - Gap - size.width() >= screen.left()};
    case 2: // below
        return {{x, window.bottom() + 1 + Gap},
            wideEnough && window.bottom() + Gap + size.height() <= screen.bottom()};
    default: // above
        return {{x, window.top() - Gap - size.height()},
            wideEnough && window.top() - Gap - size.height() >= screen.top()};
    }
}

// The window and the new one side by side along one axis, moved together
// into the screen; the new one after the window when `after`.
BesidePlaces sideBySide(
    const QRect &window, QSize size, const QRect &screen, bool horizontal, bool after)
{
    const int windowLength = horizontal ? window.width() : window.height();
    const int length = horizontal ? size.width() : size.height();
    const int low = horizontal ? screen.left() : screen.top();
    const int high = horizontal ? screen.right() : screen.bottom();
    const int windowStart = horizontal ? window.left() : window.top();
    const int pairStart = clampedSpan(
        after ? windowStart : windowStart - Gap - length, windowLength + Gap + length, low, high);
    const int windowAt = after ? pairStart : pairStart + length + Gap;
    const int besideAt = after ? pairStart + windowLength + Gap : pairStart;
    if (horizontal) {
        const int y = clampedSpan(window.top(), size.height(), screen.top(), screen.bottom());
        return {{windowAt, window.top()}, {besideAt, y}};
    }
    const int x = clampedSpan(window.left(), size.width(), screen.left(), screen.right());
    return {{window.left(), windowAt}, {x, besideAt}};
}

} // namespace

BesidePlaces placeBeside(const QRect &window, QSize size, const QRect &screen)
{
    for (int side = 0; side < 4; ++side) {
        if (const Side s = sideOf(window, size, screen, side); s.fits)
            return {window.topLeft(), s.at};
    }
    const bool fitsAcross
        = window.width() + Gap + size.width() <= screen.width() && size.height() <= screen.height();
    const bool fitsDown = window.height() + Gap + size.height() <= screen.height()
        && size.width() <= screen.width();
    if (fitsAcross) {
        const bool right = screen.right() - window.right() >= window.left() - screen.left();
        return sideBySide(window, size, screen, true, right);
    }
    if (fitsDown) {
        const bool below = screen.bottom() - window.bottom() >= window.top() - screen.top();
        return sideBySide(window, size, screen, false, below);
    }
    return {window.topLeft(), clampedInto(sideOf(window, size, screen, 0).at, size, screen)};
}
