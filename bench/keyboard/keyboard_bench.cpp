// Cost of one pointer move over the keyboard (hit test, state change,
// composition of the whole image, paint) next to a paint that only copies the
// cached image; of a Shift press, which also redraws the images of every key
// in its current state; and of drawing the 59 images the first paint needs.

#include "button_image.h"
#include "caption_font.h"
#include "image_loading.h"
#include "keyboard_captions.h"
#include "resource_paths.h"
#include "virtual_keyboard.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

QPoint centre(const KeyRect &rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void sendMouseEvent(VirtualKeyboard &keyboard, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(
        type, QPointF(at), keyboard.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&keyboard, &event);
}

// A keyboard with its default faces, composed once; target receives paints.
struct Bench {
    Bench()
        : target(845, 305, QImage::Format_RGB32)
    {
        sendMouseEvent(keyboard, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    }
    VirtualKeyboard keyboard;
    QImage target;
};

// Alternates between two keys so every move changes two button states.
void BM_PointerMoveComposeAndPaint(benchmark::State &state)
{
    Bench b;
    const QPoint points[2] = {centre(b.keyboard.buttonRect(KeyboardButton::A)),
        centre(b.keyboard.buttonRect(KeyboardButton::Tools))};
    std::size_t i = 0;
    for (auto _ : state) {
        sendMouseEvent(b.keyboard, QEvent::MouseMove, points[i++ % 2], Qt::NoButton);
        b.keyboard.render(&b.target);
    }
}
BENCHMARK(BM_PointerMoveComposeAndPaint);

void BM_PaintCachedImage(benchmark::State &state)
{
    Bench b;
    for (auto _ : state)
        b.keyboard.render(&b.target);
}
BENCHMARK(BM_PaintCachedImage);

void BM_ShiftPressRebuildsCaptions(benchmark::State &state)
{
    Bench b;
    const QPoint shift = centre(b.keyboard.buttonRect(KeyboardButton::Shift));
    for (auto _ : state) {
        sendMouseEvent(b.keyboard, QEvent::MouseButtonPress, shift, Qt::LeftButton);
        sendMouseEvent(b.keyboard, QEvent::MouseButtonRelease, shift, Qt::LeftButton);
    }
}
BENCHMARK(BM_ShiftPressRebuildsCaptions);

// What the first paint draws before anything shows: every key's image at rest.
void BM_BuildRestingImages(benchmark::State &state)
{
    VirtualKeyboard keyboard;
    (void)keyboard.grab(); // places the keys
    QStringList captions;
    for (std::size_t i = 1; i < ButtonCount; ++i) {
        if (keyboard.buttonRect(static_cast<KeyboardButton>(i)) == KeyRect {})
            continue;
        const std::string_view caption = NormalCaptions[i];
        captions.append(QString::fromLatin1(caption.data(), qsizetype(caption.size())));
    }
    const QImage face = loadDibResource(telequill::resources::NormalFace);
    const QFont font = keyboardCaptionFont();
    for (auto _ : state) {
        for (const QString &caption : captions)
            benchmark::DoNotOptimize(buildButtonImage(face, caption, font));
    }
}
BENCHMARK(BM_BuildRestingImages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
