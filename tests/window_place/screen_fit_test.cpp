#include "screen_fit.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures show the places.
void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

void PrintTo(const BesidePlaces &places, std::ostream *out)
{
    *out << "window ";
    PrintTo(places.window, out);
    *out << ", beside ";
    PrintTo(places.beside, out);
}

namespace {

// Two monitors side by side, the right one lower and shorter, each less a
// panel along its top.
const QRect LeftScreen(0, 30, 1920, 1050);
const QRect RightScreen(1920, 200, 1280, 824);
const QSize Frame(862, 306); // the main window with its title bar and borders

TEST(PlaceOnScreens, KeptWhereItsTitleBarCanBeTaken)
{
    const struct {
        const char *what;
        QList<QRect> screens;
        QPoint stored;
        QPoint expected;
    } cases[] = {
        {"on a screen", {LeftScreen, RightScreen}, {100, 200}, {100, 200}},
        {"on the second screen", {LeftScreen, RightScreen}, {2000, 300}, {2000, 300}},
        {"across both", {LeftScreen, RightScreen}, {1500, 300}, {1500, 300}},
        {"hanging off the right, 40 px of its top still on", {LeftScreen}, {1880, 500},
            {1880, 500}},
        {"hanging off the bottom", {LeftScreen}, {100, 1000}, {100, 1000}},
        {"no screens known", {}, {-5000, -5000}, {-5000, -5000}},
        // Moved onto the nearest screen, as much of it as fits.
        {"only 39 px of its top on", {LeftScreen}, {1881, 500}, {1058, 500}},
        {"its title bar above the screen", {LeftScreen}, {100, 10}, {100, 30}},
        {"its title bar under the panel", {LeftScreen}, {100, 29}, {100, 30}},
        {"on a monitor since unplugged", {LeftScreen}, {2000, 300}, {1058, 300}},
        {"below the shorter screen, beside the taller one", {LeftScreen, RightScreen}, {2500, 1030},
            {2338, 718}},
        {"in the corner off both", {LeftScreen, RightScreen}, {-900, -400}, {0, 30}},
        {"far right and below", {LeftScreen, RightScreen}, {9000, 9000}, {2338, 718}},
        // 180 px right of the left screen's corner and 294 px above the right one.
        {"above the right screen, nearer the left one", {LeftScreen, RightScreen}, {2100, -400},
            {1058, 30}},
        {"over both, most of it on the right one", {LeftScreen, RightScreen}, {1900, 10},
            {1920, 200}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeOnScreens(c.stored, Frame, c.screens), c.expected);
    }
}

// A frame larger than the screen shows its top left corner: its title bar.
TEST(PlaceOnScreens, TooLargeAFrameShowsItsTopLeft)
{
    const QRect small(0, 0, 800, 600);
    EXPECT_EQ(placeOnScreens({-500, -500}, QSize(1000, 700), {small}), QPoint(0, 0));
    EXPECT_EQ(placeOnScreens({900, 700}, QSize(1000, 700), {small}), QPoint(0, 0));
}

TEST(PlaceBeside, TheFirstSideWithRoomAndNeverOverTheWindow)
{
    const QRect screen(0, 0, 1280, 900);
    const QSize pad(250, 640);
    const struct {
        const char *what;
        QRect window;
        QSize size;
        BesidePlaces expected;
    } cases[] = {
        {"right", {100, 100, 862, 306}, pad, {{100, 100}, {970, 100}}},
        {"left, with no room on the right", {300, 100, 862, 306}, pad, {{300, 100}, {42, 100}}},
        {"right, moved up to fit: taller than the room below the window's top",
            {100, 500, 862, 306}, pad, {{100, 500}, {970, 260}}},
        {"below", {0, 0, 1280, 200}, QSize(400, 300), {{0, 0}, {0, 208}}},
        {"above", {0, 500, 1280, 400}, QSize(400, 300), {{0, 500}, {0, 192}}},
        {"below, kept within the screen's width", {500, 0, 780, 200}, QSize(900, 300),
            {{500, 0}, {380, 208}}},
        // The window centred at 1280 x 900: no side has room, so the window
        // moves left as far as it takes to make room on the right.
        {"centred: the window moves aside", {209, 297, 862, 306}, pad, {{160, 297}, {1030, 260}}},
        {"no room either side, more on the left", {260, 297, 862, 306}, QSize(260, 640),
            {{268, 297}, {0, 260}}},
        {"too wide for both: the window moves down to make room above", {0, 300, 1280, 306},
            QSize(400, 500), {{0, 508}, {0, 0}}},
        {"a screen too small for both", {100, 100, 1100, 800}, pad, {{100, 100}, {1030, 100}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const BesidePlaces places = placeBeside(c.window, c.size, screen);
        EXPECT_EQ(places, c.expected);
        const QRect window(places.window, c.window.size());
        const QRect beside(places.beside, c.size);
        EXPECT_TRUE(screen.contains(beside));
        if (window.width() + c.size.width() + 8 <= screen.width()
            || window.height() + c.size.height() + 8 <= screen.height()) {
            EXPECT_FALSE(window.intersects(beside));
            EXPECT_TRUE(screen.contains(window));
        }
    }
}

} // namespace
