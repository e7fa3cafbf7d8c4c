// The photo of an exported card: pictures sampled and written as JPEG by our encoder, in this
// process and as a whole program (LomdexJpegEncode) side by side with cjpeg -optimize
// (libjpeg-turbo, same quality, same 4:2:0 sampling) run on the same PPM file; the reading of a
// card that carries such a photo.
// Counters: psnr (dB of the file as djpeg decodes it against the source), bytes, and the
// memory the encoding takes beyond the picture itself: what this process's resident peak grew
// by during one encoding, and each program's own peak (through GNU time, which reports its
// child alone; a process started from this one would count this one's size as its own);
// same_as_encode, whether the program's file is the one encoded here.

#include "Lomdex/VCard.h"
#include "Lomdex/cImage.h"
#include "Lomdex/cJpeg.h"
#include "tests/support/ResidentPeak.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr int kQuality = 75;

// A photo-like picture: smooth gradients, a ripple and some grain.
QImage photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB888);
    quint32 seed = 1;
    for (int y = 0; y < h; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int grain = int((seed >> 16) & 15) - 8;
            line[3 * x] = uchar(std::clamp(x * 255 / (w - 1) + grain, 0, 255));
            line[3 * x + 1] = uchar(std::clamp(y * 255 / (h - 1) + grain, 0, 255));
            line[3 * x + 2] = uchar(std::clamp(int(128 + 100 * std::sin((x + y) / 9.0)) + grain, 0, 255));
        }
    }
    return img;
}

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Runs a program to its end through posix_spawn; its exit code.
int spawn(const QStringList &args)
{
    std::vector<QByteArray> bytes;
    for (const QString &a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The picture as djpeg decodes a JPEG file; null when djpeg fails.
QImage djpeg(const QString &jpeg)
{
    const QString ppm = jpeg + QStringLiteral(".ppm");
    if (tool("djpeg").isEmpty() || spawn({tool("djpeg"), QStringLiteral("-outfile"), ppm, jpeg}) != 0)
        return {};
    return QImage(ppm).convertToFormat(QImage::Format_RGB888);
}

double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 0;
    double se = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y), *q = b.constScanLine(y);
        for (int i = 0; i < 3 * a.width(); ++i)
            se += double(p[i] - q[i]) * (p[i] - q[i]);
    }
    return se == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (se / (3.0 * a.width() * a.height())));
}

void encodePhoto(benchmark::State &state, QImage::Format format)
{
    const QImage picture = photo(int(state.range(0)), int(state.range(1))).convertToFormat(format);
    QByteArray bytes;
    qint64 grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bytes.clear();
        bytes.squeeze();
        ResidentPeak::reset();
        const qint64 before = ResidentPeak::bytes();
        state.ResumeTiming();
        bytes = cJpeg::encode(picture, kQuality);
        benchmark::DoNotOptimize(bytes.data());
        state.PauseTiming();
        grown = std::max(grown, ResidentPeak::bytes() - before);
        state.ResumeTiming();
    }
    state.counters["grown_MB"] = double(grown) / (1024 * 1024);
    const QString file = scratch().filePath(QStringLiteral("ours.jpg"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    state.counters["psnr"] = psnr(picture.convertToFormat(QImage::Format_RGB888), djpeg(file));
    state.counters["bytes"] = double(bytes.size());
}

void BM_EncodePhoto(benchmark::State &state) { encodePhoto(state, QImage::Format_RGB888); }
// The format pictures read from files mostly have.
void BM_EncodePhotoRgb32(benchmark::State &state) { encodePhoto(state, QImage::Format_RGB32); }

// The picture of that size as a binary PPM in the scratch folder, written once.
QString ppmOf(const QImage &picture)
{
    const QString ppm = scratch().filePath(QStringLiteral("source-%1x%2.ppm").arg(picture.width()).arg(picture.height()));
    if (!QFile::exists(ppm))
        picture.save(ppm, "PPM");
    return ppm;
}

// An encoding program as a whole process (start, read the PPM, encode, write out) on the
// picture of range(0) x range(1); its peak through GNU time, the file's quality and size.
// 8 x 8 shows what its start costs.
void encodingProcess(benchmark::State &state, const QString &program, QStringList options, const char *outName)
{
    const QImage picture = photo(int(state.range(0)), int(state.range(1)));
    const QString ppm = ppmOf(picture);
    const QString out = scratch().filePath(QString::fromLatin1(outName));
    QStringList args{program};
    args += options;
    args += {QStringLiteral("-quality"), QString::number(kQuality), QStringLiteral("-outfile"), out, ppm};
    for (auto _ : state) {
        if (spawn(args) != 0) {
            state.SkipWithError("the encoding program failed");
            return;
        }
    }
    if (QFile::exists(QStringLiteral("/usr/bin/time"))) {
        const QString report = scratch().filePath(QStringLiteral("peak.txt"));
        QStringList timed{QStringLiteral("/usr/bin/time"), QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"),
                          report};
        timed += args;
        QFile f(report);
        if (spawn(timed) == 0 && f.open(QIODevice::ReadOnly))
            state.counters["peak_MB"] = f.readAll().trimmed().toDouble() / 1024.0;
    }
    state.counters["psnr"] = psnr(picture, djpeg(out));
    QFile file(out);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    state.counters["bytes"] = double(bytes.size());
    if (program == QStringLiteral(LOMDEX_JPEG_ENCODE))
        state.counters["same_as_encode"] = bytes == cJpeg::encode(picture, kQuality);
}

// cjpeg with optimised Huffman tables and the same 4:2:0 sampling.
void BM_CjpegProcess(benchmark::State &state)
{
    const QString cjpeg = tool("cjpeg");
    if (cjpeg.isEmpty()) {
        state.SkipWithError("cjpeg (libjpeg-turbo-progs) is not installed");
        return;
    }
    encodingProcess(state, cjpeg, {QStringLiteral("-optimize"), QStringLiteral("-sample"), QStringLiteral("2x2,1x1,1x1")},
                    "cjpeg.jpg");
}

// Our encoder's program, its rows read straight from the file.
void BM_EncodeProcess(benchmark::State &state)
{
    encodingProcess(state, QStringLiteral(LOMDEX_JPEG_ENCODE), {}, "ours-process.jpg");
}

// What starting a process alone costs here, to read the cjpeg figures by.
void BM_SpawnTrue(benchmark::State &state)
{
    const QString t = tool("true");
    for (auto _ : state)
        benchmark::DoNotOptimize(spawn({t}));
}

BENCHMARK(BM_EncodePhoto)->Args({640, 480})->Args({1600, 1200})->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodePhotoRgb32)->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CjpegProcess)->Args({8, 8})->Args({640, 480})->Args({1600, 1200})->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeProcess)->Args({8, 8})->Args({640, 480})->Args({1600, 1200})->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpawnTrue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadCardWithPhoto(benchmark::State &state)
{
    VCard card;
    card.FamilyName = QStringLiteral("Иванов");
    card.PhotoData = cJpeg::encode(photo(640, 480));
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
    // Large buffers always get pages of their own and give them back when freed: what an
    // encoding grows by does not hang on what an earlier one left in the heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
