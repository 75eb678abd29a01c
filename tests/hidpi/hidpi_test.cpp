// On a screen with a device pixel ratio of 2 the keyboard and the picture
// buttons are drawn at the screen's resolution, not enlarged from 1x
// images, and lie where they lie at a ratio of 1.

#include "image_detail.h"
#include "image_loading.h"
#include "picture_button.h"
#include "remote_pad.h"
#include "resource_paths.h"
#include "virtual_keyboard.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Created on first use, after the scale factor is set: the ratio is fixed
// when the application starts. Never deleted, as in the other widget tests.
QApplication &scaledApp()
{
    static int argc = 1;
    static char name[] = "hidpi_test";
    static char *argv[] = {name, nullptr};
    qputenv("QT_SCALE_FACTOR", "2");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

TEST(HighDpi, KeyboardDrawsAtTwiceTheResolutionWithTheSameGeometry)
{
    scaledApp();
    VirtualKeyboard keyboard;
    (void)keyboard.grab(); // composes
    ASSERT_EQ(keyboard.devicePixelRatioF(), 2.0);
    EXPECT_EQ(keyboard.imageScale(), 2);
    // Logical geometry as at a ratio of 1 (keyboard_widget_test).
    EXPECT_EQ(keyboard.size(), QSize(844, 305));
    EXPECT_EQ(keyboard.buttonRect(KeyboardButton::Digit1), (KeyRect {5, 5, 50, 50}));
    const KeyRect exit = keyboard.buttonRect(KeyboardButton::Exit);
    EXPECT_EQ(exit.top, 155);
    EXPECT_EQ(exit.bottom, 200);
    EXPECT_LE(exit.right, 844);

    const QImage shift = keyboard.buttonImage(KeyboardButton::Shift, KeyState::Normal);
    EXPECT_EQ(shift.devicePixelRatio(), 2.0);
    EXPECT_EQ(shift.height(), 90);

    // The first composition filled the control's size at that moment.
    const QImage &composed = keyboard.keyboardImage();
    EXPECT_EQ(composed.devicePixelRatio(), 2.0);
    EXPECT_EQ(composed.size(), QSize(845, 305) * 2);
    // The caption of "    Shift    ", in image pixels.
    const KeyRect r = keyboard.buttonRect(KeyboardButton::Shift);
    const QRect caption(2 * r.left + 30, 2 * r.top + 30, 2 * (r.right - r.left) - 60, 30);
    EXPECT_GT(finerThanOnePixel(composed, caption), 20);
}

TEST(HighDpi, PictureButtonsShowTheirDoubleResolutionPictures)
{
    scaledApp();
    namespace res = telequill::resources;
    for (const QString &path : {res::RedAPicture, res::SenderPicture, res::PowerPicture}) {
        SCOPED_TRACE(path.toStdString());
        const QSize size = loadImageFile(path, "BMP").size(); // the 1x picture's
        ASSERT_FALSE(size.isEmpty());
        PictureButton button(path, nullptr);
        const QPixmap &shown = button.currentPicture();
        EXPECT_EQ(shown.devicePixelRatio(), 2.0);
        EXPECT_EQ(shown.size(), size * 2);
        EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(size));
        EXPECT_GT(finerThanOnePixel(shown.toImage(), QRect(QPoint(), shown.size())), 20);
    }
}

class SilentSink final : public KeySink {
public:
    PacketId sendKey(const QByteArray &) override { return 0; }
    void withdraw(PacketId) override { }
    bool isSending() const override { return false; }
};

// The remote pad's keys are vectors and text: at a ratio of 2 each shows
// detail finer than a 1x pixel.
TEST(HighDpi, RemotePadDrawsAtTheScreensResolution)
{
    scaledApp();
    SilentSink sink;
    RemotePad pad(sink);
    pad.adjustSize();
    const QImage shown = pad.grab().toImage();
    ASSERT_EQ(shown.devicePixelRatio(), 2.0);
    ASSERT_EQ(shown.size(), pad.size() * 2);
    for (const QWidget *key : pad.findChildren<QWidget *>()) {
        const QRect face = key->geometry().adjusted(4, 4, -4, -4);
        EXPECT_GT(finerThanOnePixel(shown, QRect(face.topLeft() * 2, face.size() * 2)), 8)
            << key->accessibleName().toStdString();
    }
}

} // namespace
