#pragma once
// cJpeg: a baseline sequential JPEG encoder (8-bit samples, AAN floating-point DCT, Huffman
// tables computed for each image) writing a JFIF 1.01 file. Settings first (Quality,
// SetSamplingFrequencies, Comment), then SampleHDC or SampleRows, then CreateArray or SaveFile.
// Faults raise Vb::VbError: 1 with a description, 9 for a missing sampled picture.

#include "Lomdex/cImage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class cJpeg {
public:
    cJpeg();

    void setQuality(qint32 vData);
    qint32 Quality() const { return m_quality; }
    // H2, V2, H3, V3 all 0: one (grey) component.
    void SetSamplingFrequencies(qint32 H1, qint32 V1, qint32 H2, qint32 V2, qint32 H3, qint32 V3);
    // Samples lWidth x lHeight from (lSrcLeft, lSrcTop) of a surface; 0, or 1 when the
    // working bitmap cannot be made.
    qint32 SampleHDC(const cImage *lHDC, qint32 lWidth, qint32 lHeight, qint32 lSrcLeft = 0, qint32 lSrcTop = 0);
    // Row y of a picture (top down) as red, green and blue bytes into three arrays.
    using RowReader = std::function<void(qint32 y, quint8 *red, quint8 *green, quint8 *blue)>;
    // Samples lWidth x lHeight pixels that readRow gives, each row once and top down (black
    // without it), on this thread while others may be working on the rows before; only the
    // rows of a few bands of blocks are held at a time. 0, or 1 for a size a frame cannot hold.
    qint32 SampleRows(qint32 lWidth, qint32 lHeight, const RowReader &readRow);
    void setComment(const QString &Value);
    QString Comment() const { return m_comment; }
    // The whole JFIF file of the sampled picture.
    void CreateArray(QByteArray &arr);
    // 0 written; 1 empty name; 2 a file of that name exists (left untouched).
    qint32 SaveFile(const QString &FileName);

    // The quantisation values of table 0 or 1 in zig-zag order.
    std::array<quint16, 64> quantTable(int id) const { return m_qt[id].values; }
    // Storage of the quantised coefficients, left unset when made: the sampling writes every
    // block, and the pages are first touched by the threads that write them.
    template <typename T>
    struct BlockAllocator {
        using value_type = T;
        BlockAllocator() = default;
        template <typename U>
        BlockAllocator(const BlockAllocator<U> &) noexcept {}
        T *allocate(size_t n) { return std::allocator<T>().allocate(n); }
        void deallocate(T *p, size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
        template <typename U>
        void construct(U *p) noexcept
        {
            ::new (static_cast<void *>(p)) U;
        }
        template <typename U, typename... A>
        void construct(U *p, A &&...a)
        {
            ::new (static_cast<void *>(p)) U(std::forward<A>(a)...);
        }
        friend bool operator==(const BlockAllocator &, const BlockAllocator &) { return true; }
    };
    using Coefficients = std::vector<qint16, BlockAllocator<qint16>>;

    // Component i's quantised coefficients, 64 per block in zig-zag order, blocks in raster order.
    const Coefficients &coefficients(int i) const { return m_comp.at(i).data; }
    int componentCount() const { return int(m_comp.size()); }

    // A picture as JFIF bytes with the initial settings (empty for a null picture).
    static QByteArray encode(const QImage &picture, qint32 quality = 75);

private:
    struct Component {
        qint32 id = 0, H = 1, V = 1, tq = 0;
        qint32 pw = 0, ph = 0;  // padded sample grid
        Coefficients data;
        bool sampled = false;
    };
    struct QTable {
        std::array<quint16, 64> values{};
        std::array<float, 64> factors{};
    };
    struct HTable {
        std::array<quint8, 16> bits{};
        std::vector<quint8> vals;
        std::array<qint32, 256> mask{};  // 2^(length-1); 0 when no code
        std::array<qint32, 256> code{};  // -1 when no code
        std::array<qint32, 256> len{};
    };
    struct Scan {
        std::vector<int> comps;
        bool interleaved = false;
    };

    // A stretch of a scan's units (MCUs, or the blocks of a one-component scan), counted and
    // coded on a thread of its own; pred: each component's DC value before it.
    struct Part {
        qint64 first = 0, end = 0;
        std::vector<qint32> pred;
        std::array<std::array<qint64, 257>, 2> dc{}, ac{};
        std::array<bool, 2> dummies{};
        std::vector<quint8> bytes;  // the coded bits, no byte stuffed
        size_t size = 0;
        quint32 tail = 0;  // the last tailBits bits (fewer than 8)
        int tailBits = 0;
    };

    void computeTables();
    std::vector<Scan> groupScans() const;
    void buildTable(std::array<qint64, 257> freq, int maxSymbol, HTable &t);
    static qint64 shareBits(const std::array<qint64, 257> &freq, const HTable &t, bool dc);
    qint64 unitsOf(const Scan &scan) const;
    template <typename Visit>
    void visitUnits(const Scan &scan, qint64 first, qint64 end, Visit &&visit) const;
    std::vector<Part> partsOf(const Scan &scan, int &threads) const;
    void countPart(const Scan &scan, Part &part) const;
    void codePart(const Scan &scan, Part &part) const;
    void putByte(quint8 b);
    void putStuffed(quint8 byte);
    void putBits(quint32 value, int n);
    void putStream(const quint8 *bytes, size_t n);
    void flushBits();
    void putWord(int w);
    void writeScan(const Scan &scan, std::vector<Part> &parts, int threads);

    std::array<quint16, 64> m_baseY{}, m_baseC{};
    std::array<double, 8> m_f{};
    std::array<int, 64> m_zz{};
    qint32 m_precision = 0, m_height = 0, m_width = 0;
    qint32 m_hmax = 1, m_vmax = 1;
    std::array<QTable, 4> m_qt;
    std::array<HTable, 4> m_dc, m_ac;
    std::vector<Component> m_comp;
    qint32 m_quality = 75;
    QString m_comment;
    // Output
    QByteArray m_buf;
    qint32 m_pos = 0;
    quint64 m_bits = 0;  // pending bits, the last m_bitCount of them not yet stored
    int m_bitCount = 0;
};
