// core's wide lines against the painter they stand in for: a 2-pixel line across a
// 500-pixel board, at the device scales of a desktop, a projector and a 2x screen.

#include "raster.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <benchmark/benchmark.h>

namespace {

constexpr int Board = 500;
constexpr QPointF From(0, 37.4);
constexpr QPointF To(Board, 311.7);

double scaleOf(const benchmark::State& state)
{
    return state.range(0) / 100.0;
}

QImage boardImage(double scale)
{
    const int side = int(Board * scale + 0.5);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// As the surface strokes a segment: a painter for the one line.
void BM_PainterLine(benchmark::State& state)
{
    const double scale = scaleOf(state);
    QImage image = boardImage(scale);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(QTransform::fromScale(scale, scale));
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(From, To);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PainterLine)->Arg(100)->Arg(189)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CoreLine(benchmark::State& state)
{
    const double scale = scaleOf(state);
    QImage image = boardImage(scale);
    const core::Image view{
        reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(), int(image.bytesPerLine() / 4)};
    for (auto _ : state) {
        core::strokeRoundLine(
            view, core::boundsOf(view), {From.x(), From.y()}, {To.x(), To.y()}, 2, {scale, 0, 0}, 0xFFFFFFFF);
        benchmark::DoNotOptimize(view.bits);
    }
}
BENCHMARK(BM_CoreLine)->Arg(100)->Arg(189)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
