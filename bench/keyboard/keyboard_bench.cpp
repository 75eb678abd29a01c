// Cost of one pointer move over the keyboard (hit test, state change,
// composition of the whole image, paint) next to a paint that only copies the
// cached image, and of a Shift press, which also redraws all 177 button images.

#include "virtual_keyboard.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

QPoint Centre(const TVKRect &R)
{
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

void Send(TSVirtualKeyboard &Kb, QEvent::Type Type, QPoint At, Qt::MouseButton Button)
{
    const Qt::MouseButtons held = Type == QEvent::MouseButtonPress ? Button : Qt::NoButton;
    QMouseEvent event(Type, QPointF(At), Kb.mapToGlobal(QPointF(At)), Button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&Kb, &event);
}

// A keyboard with its default faces, composed once; Target receives paints.
struct Bench {
    Bench()
        : Target(845, 305, QImage::Format_RGB32)
    {
        Send(Kb, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    }
    TSVirtualKeyboard Kb;
    QImage Target;
};

// Alternates between two keys so every move changes two button states.
void BM_PointerMoveComposeAndPaint(benchmark::State &State)
{
    Bench b;
    const QPoint points[2] = {Centre(b.Kb.ButtonRect(vkbA)), Centre(b.Kb.ButtonRect(vkbTools))};
    std::size_t i = 0;
    for (auto _ : State) {
        Send(b.Kb, QEvent::MouseMove, points[i++ % 2], Qt::NoButton);
        b.Kb.render(&b.Target);
    }
}
BENCHMARK(BM_PointerMoveComposeAndPaint);

void BM_PaintCachedImage(benchmark::State &State)
{
    Bench b;
    for (auto _ : State)
        b.Kb.render(&b.Target);
}
BENCHMARK(BM_PaintCachedImage);

void BM_ShiftPressRebuildsCaptions(benchmark::State &State)
{
    Bench b;
    const QPoint shift = Centre(b.Kb.ButtonRect(vkbShift));
    for (auto _ : State) {
        Send(b.Kb, QEvent::MouseButtonPress, shift, Qt::LeftButton);
        Send(b.Kb, QEvent::MouseButtonRelease, shift, Qt::LeftButton);
    }
}
BENCHMARK(BM_ShiftPressRebuildsCaptions);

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
