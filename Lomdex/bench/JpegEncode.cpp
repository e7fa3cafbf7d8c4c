// The encoder as a whole program, to be measured beside cjpeg: a binary PPM (P6, samples of
// 0 to 255) read row by row straight into the sampler, written as JFIF with the initial
// settings (4:2:0) at the quality given.
//   LomdexJpegEncode [-quality N] -outfile OUT.jpg IN.ppm
// Exit code 0 written, 1 unreadable or bad input, 2 bad arguments.

#include "Lomdex/cJpeg.h"
#include "Platform/Core/VbError.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace {

// The next header number of a PPM, comments skipped; -1 when there is none.
long headerNumber(std::FILE *f)
{
    int c = std::fgetc(f);
    for (;;) {
        while (c != EOF && std::isspace(c))
            c = std::fgetc(f);
        if (c != '#')
            break;
        while (c != EOF && c != '\n')
            c = std::fgetc(f);
    }
    if (c == EOF || !std::isdigit(c))
        return -1;
    long v = 0;
    while (c != EOF && std::isdigit(c)) {
        v = v * 10 + (c - '0');
        if (v > 1 << 20)
            return -1;
        c = std::fgetc(f);
    }
    // One white-space character ends the header's last number, the samples follow it.
    return c == EOF || std::isspace(c) ? v : -1;
}

#if defined(__x86_64__)
const bool ssse3 = __builtin_cpu_supports("ssse3");

// Interleaved RGB into three planes, sixteen pixels at a time; the pixels done (a multiple of 16).
__attribute__((target("ssse3"))) long splitRgb16(const quint8 *p, long n, quint8 *red, quint8 *green, quint8 *blue)
{
    // Byte k of the 48 of sixteen pixels is sample k % 3 of pixel k / 3: each output takes its
    // bytes from the three loads where they lie (-1 gives 0 for the others).
    static const auto mask = [](int load, int sample) {
        alignas(16) char m[16];
        for (int i = 0; i < 16; ++i) {
            const int k = 3 * i + sample - 16 * load;
            m[i] = k >= 0 && k < 16 ? char(k) : char(-1);
        }
        return _mm_load_si128(reinterpret_cast<const __m128i *>(m));
    };
    static const __m128i m[3][3] = {{mask(0, 0), mask(1, 0), mask(2, 0)},
                                    {mask(0, 1), mask(1, 1), mask(2, 1)},
                                    {mask(0, 2), mask(1, 2), mask(2, 2)}};
    quint8 *const out[3] = {red, green, blue};
    long x = 0;
    for (; x + 16 <= n; x += 16, p += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
        for (int s = 0; s < 3; ++s) {
            const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m[s][0]), _mm_shuffle_epi8(b, m[s][1])),
                                           _mm_shuffle_epi8(c, m[s][2]));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out[s] + x), v);
        }
    }
    return x;
}
#endif

int fail(const char *what)
{
    std::fprintf(stderr, "LomdexJpegEncode: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    int quality = 75;
    const char *outName = nullptr, *inName = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-quality") == 0 && i + 1 < argc)
            quality = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-outfile") == 0 && i + 1 < argc)
            outName = argv[++i];
        else if (!inName && argv[i][0] != '-')
            inName = argv[i];
        else
            inName = nullptr, i = argc;
    }
    if (!outName || !inName || quality < 1 || quality > 100) {
        std::fprintf(stderr, "usage: LomdexJpegEncode [-quality N] -outfile OUT.jpg IN.ppm\n");
        return 2;
    }
    std::FILE *in = std::fopen(inName, "rb");
    if (!in)
        return fail("the picture cannot be opened");
    char magic[2] = {};
    if (std::fread(magic, 1, 2, in) != 2 || magic[0] != 'P' || magic[1] != '6')
        return fail("not a binary PPM (P6)");
    const long w = headerNumber(in), h = headerNumber(in), maxval = headerNumber(in);
    if (w < 1 || h < 1 || maxval != 255)
        return fail("a PPM header this program does not read");
    std::vector<quint8> line(3 * size_t(w));
    bool whole = true;
    QByteArray bytes;
    try {
        cJpeg jpeg;
        jpeg.setQuality(quality);
        const auto row = [&](qint32, quint8 *red, quint8 *green, quint8 *blue) {
            whole = whole && std::fread(line.data(), 1, line.size(), in) == line.size();
            const quint8 *p = line.data();
            long x = 0;
#if defined(__x86_64__)
            if (ssse3)
                x = splitRgb16(p, w, red, green, blue), p += 3 * x;
#endif
            for (; x < w; ++x, p += 3) {
                red[x] = p[0];
                green[x] = p[1];
                blue[x] = p[2];
            }
        };
        if (jpeg.SampleRows(qint32(w), qint32(h), row) != 0)
            return fail("the picture is too large for a JPEG frame");
        if (!whole)
            return fail("the picture's samples end early");
        jpeg.CreateArray(bytes);
    } catch (const Vb::VbError &e) {
        return fail(e.description().toLocal8Bit().constData());
    }
    std::fclose(in);
    std::FILE *out = std::fopen(outName, "wb");
    const bool written = out && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size());
    if (!out || std::fclose(out) != 0 || !written) {
        std::remove(outName);
        return fail("the JPEG file cannot be written");
    }
    return 0;
}
