// The photo of an exported card: a 640 x 480 picture sampled and written as JPEG, and the
// reading of a card that carries such a photo.

#include "Lomdex/VCard.h"
#include "Lomdex/cImage.h"
#include "Lomdex/cJpeg.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QImage photo()
{
    QImage img(640, 480, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / 639, y * 255 / 479, int(128 + 100 * std::sin((x + y) / 9.0))));
    return img;
}

void BM_EncodePhoto(benchmark::State &state)
{
    const QImage picture = photo();
    for (auto _ : state) {
        const QByteArray bytes = cJpeg::encode(picture);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EncodePhoto)->Unit(benchmark::kMillisecond);

void BM_ReadCardWithPhoto(benchmark::State &state)
{
    VCard card;
    card.FamilyName = QStringLiteral("Иванов");
    card.PhotoData = cJpeg::encode(photo());
    card.PhotoType = QStringLiteral("JPEG");
    const QByteArray bytes = card.toBytes();
    for (auto _ : state) {
        VCard back;
        benchmark::DoNotOptimize(back.parse(bytes));
    }
}
BENCHMARK(BM_ReadCardWithPhoto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
