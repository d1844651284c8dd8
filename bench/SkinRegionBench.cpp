#include "skin/SkinRegion.h"

#include <benchmark/benchmark.h>

#include <limits>

using namespace zorvy;

namespace {

// The worst case for a shape: the key colour on every other pixel, so no run is longer than
// one pixel and no two rows can share a band.
QImage checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = (x + y) % 2 ? qRgb(255, 0, 255) : qRgb(1, 2, 3);
    }
    return image;
}

// A window with rounded corners and a few holes: a shape a real skin has.
QImage roundedFace(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int dy = y < 20 ? 20 - y : y >= height - 20 ? y - (height - 21) : 0;
        int inset = 0;
        while (inset < 20 && (20 - inset) * (20 - inset) + dy * dy > 400)
            ++inset;
        for (int x = inset; x < width - inset; ++x)
            row[x] = (x / 50 + y / 50) % 7 == 3 && x % 50 < 10 ? qRgb(255, 0, 255) : qRgb(9, 9, 9);
    }
    return image;
}

// Refused above the rectangle limit, as the program does.
void BM_ShapeCheckerboard(benchmark::State &state)
{
    const QImage image = checkerboard(350, 500);
    for (auto _ : state) {
        SkinShape shape(image, QPoint(1, 0));
        benchmark::DoNotOptimize(shape.region());
    }
}
BENCHMARK(BM_ShapeCheckerboard)->Unit(benchmark::kMillisecond);

// The whole 87,500-rectangle region built, with no limit.
void BM_ShapeCheckerboardUnlimited(benchmark::State &state)
{
    const QImage image = checkerboard(350, 500);
    for (auto _ : state) {
        SkinShape shape(image, QPoint(1, 0), std::numeric_limits<int>::max());
        benchmark::DoNotOptimize(shape.region());
    }
    state.counters["rects"]
        = SkinShape(image, QPoint(1, 0), std::numeric_limits<int>::max()).region().rectCount();
}
BENCHMARK(BM_ShapeCheckerboardUnlimited)->Unit(benchmark::kMillisecond);

void BM_ShapeRoundedFace(benchmark::State &state)
{
    const QImage image = roundedFace(350, 500);
    for (auto _ : state) {
        SkinShape shape(image, QPoint(0, 0));
        benchmark::DoNotOptimize(shape.region());
    }
    state.counters["rects"] = SkinShape(image, QPoint(0, 0)).region().rectCount();
}
BENCHMARK(BM_ShapeRoundedFace)->Unit(benchmark::kMillisecond);

// A click test on the checkerboard's shape: one pixel look-up.
void BM_ShapeContains(benchmark::State &state)
{
    const SkinShape shape(checkerboard(350, 500), QPoint(1, 0), std::numeric_limits<int>::max());
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shape.contains(QPoint(x % 350, 250)));
        ++x;
    }
}
BENCHMARK(BM_ShapeContains);

} // namespace
