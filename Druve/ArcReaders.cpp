// The format readers of ArcFileTable: ZIP, RAR 1.5-4.x, ARJ and CAB directories.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcInput.h"
#include "Druve/ArcNames.h"
#include "Druve/ArcSortKey.h"
#include "Druve/QuentaShim.h"

#include "Platform/Core/Boxes.h"


#include <array>
#include <stdexcept>

using namespace QuentaShim;

namespace {

const QString kMismatch = QStringLiteral("Формат архива не соответствует расширению файла! ");
const QString kBoxTitle = QStringLiteral("Архив");

// Signatures as little-endian numbers: the bytes "P", "K", 3, 4 read as 0x04034B50.
constexpr quint32 kZipLocal = 0x04034B50;
constexpr quint32 kZipCentral = 0x02014B50;
constexpr quint32 kZipEnd = 0x06054B50;
constexpr quint32 kZip64End = 0x06064B50;
constexpr quint32 kZip64Locator = 0x07064B50;
constexpr quint32 kZipDescriptor = 0x08074B50;

// The DOS attribute rule of RAR, ARJ and CAB on a signed field value: bits a, r, h, s.
int dosAttributes(qint32 v)
{
    int bits = 0;
    // Holds for 32 to 63 only, so a higher bit hides the archive bit: 0x21 gives bits 1 and 2,
    // 0xA1 gives only 2. A negative value gives no bits at all, because division and remainder
    // round toward zero and never yield 1.
    if (v / 32 == 1)
        bits |= 1;
    if (v % 2 == 1)
        bits |= 2;
    if ((v % 4) / 2 == 1)
        bits |= 4;
    if ((v % 8) / 4 == 1)
        bits |= 8;
    return bits;
}

// Unix permission bits: read only when the owner may not write.
int unixAttributes(quint32 mode) { return (mode & 0x80) ? 0 : 2; }

// Plain bit tests, unlike dosAttributes(): the upper half of the field, where Unix tools put the
// file mode, does not disturb the result. 0x21 gives 3.
int zipAttributes(quint32 ext)
{
    int bits = 0;
    if (ext & 0x20)
        bits |= 1;
    if (ext & 0x01)
        bits |= 2;
    if (ext & 0x02)
        bits |= 4;
    if (ext & 0x04)
        bits |= 8;
    return bits;
}

// Code page of a ZIP name that carries no UTF-8 mark.
Code GuessCodePage(const QByteArray &name)
{
    // Bytes 176 to 191 and 224 to 241 decide nothing and are passed over, so E0 CF is Win by its
    // second byte. A name without a deciding byte is Dos.
    for (char ch : name) {
        const uchar c = static_cast<uchar>(ch);
        if (c >= 128 && c <= 175)
            return Dos;
        if ((c >= 192 && c <= 223) || c >= 242)
            return Win;
    }
    return Dos;
}

bool isAscii(const QByteArray &bytes)
{
    for (char ch : bytes)
        if (static_cast<uchar>(ch) >= 0x80)
            return false;
    return true;
}

// One extra-field block of a ZIP header, or null.
const uchar *zipExtra(const uchar *extra, quint32 length, quint32 id, quint32 &size)
{
    quint32 pos = 0;
    // A block is a two-byte tag, a two-byte length and the data. One that claims more than the
    // field holds ends the search, so a caller gets a pointer only to data that lies wholly inside
    // the field.
    while (pos + 4 <= length) {
        const quint32 tag = le16(extra + pos);
        const quint32 len = le16(extra + pos + 2);
        if (pos + 4 + len > length)
            return nullptr;
        if (tag == id) {
            size = len;
            return extra + pos + 4;
        }
        pos += 4 + len;
    }
    return nullptr;
}

// The order runs from certain to guessed: ASCII reads the same in all the code pages, then the
// header's UTF-8 flag, then the Unicode path block, and only then scoring.
QString zipName(const QByteArray &bytes, quint32 flags, const uchar *extra, quint32 extraLength, bool unixHost)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (flags & 0x800)
        return QString::fromUtf8(bytes);
    quint32 len = 0;
    // The block holds a version byte, the CRC-32 of the header's name and the UTF-8 name, hence
    // the 5 bytes taken off. The CRC must fit the stored name; otherwise the block belongs to an
    // earlier name, as after a rename by a tool that does not know it.
    if (const uchar *up = zipExtra(extra, extraLength, 0x7075, len); up && len >= 5 && up[0] == 1
        && le32(up + 1) == arcCrc32(bytes.constData(), bytes.size()))
        return QString::fromUtf8(reinterpret_cast<const char *>(up + 5), len - 5);
    // Unmarked: the reading that scores best; on equal scores UTF-8 for names made on Unix, then
    // the guess of the first deciding byte.
    const Code guess = GuessCodePage(bytes);
    const Code other = guess == Dos ? Win : Dos;
    return unixHost ? ArcNames::decode(bytes, {UTF8, guess, other}) : ArcNames::decode(bytes, {guess, other, UTF8});
}

// The name (n bytes) and extra field (extraLength bytes) of a header at pos; an extra field cut
// off by the end of the file is shortened to what is there. Null when the name itself is cut.
const uchar *nameAndExtra(ArcInput &in, qint64 pos, quint32 n, quint32 &extraLength)
{
    // With a name of 10 bytes, an extra field of 20 and 25 bytes left in the file, 25 are fetched
    // and extraLength becomes 15. The callers keep the stored length in e0, since the step to the
    // next header must count all of it.
    const qint64 there = std::min<qint64>(qint64(n) + extraLength, std::max<qint64>(in.size() - pos, 0));
    if (there < qint64(n))
        return nullptr;
    extraLength = quint32(there - n);
    return in.at(pos, there);
}

// True when the extra field holds one of Info-ZIP's Unix blocks (names made on Unix).
bool unixExtra(const uchar *extra, quint32 extraLength)
{
    quint32 len = 0;
    return zipExtra(extra, extraLength, 0x7875, len) || zipExtra(extra, extraLength, 0x7855, len)
           || zipExtra(extra, extraLength, 0x5855, len);
}

// Sizes of a ZIP64 extra field: the fields whose 32-bit value is all ones, in order.
void zip64Sizes(const uchar *extra, quint32 extraLength, quint64 &uncompressed, quint64 &compressed)
{
    quint32 len = 0;
    const uchar *z = zipExtra(extra, extraLength, 0x0001, len);
    if (!z)
        return;
    // A size that fits its 32-bit field has no slot here, so the position moves on only past a
    // value that was read. If only the compressed size is all ones, it stands at offset 0, not 8.
    quint32 pos = 0;
    if (uncompressed == 0xFFFFFFFF && pos + 8 <= len) {
        uncompressed = le64(z + pos);
        pos += 8;
    }
    if (compressed == 0xFFFFFFFF && pos + 8 <= len)
        compressed = le64(z + pos);
}

// A RAR name: the OEM name, its Unicode form after a zero byte, or UTF-8.
QString rarName(const QByteArray &field, quint32 flags, quint32 host)
{
    if (flags & 0x200) {
        const qsizetype zero = field.indexOf('\0');
        if (zero < 0)
            return QString::fromUtf8(field);
        const QByteArray ansi = field.left(zero);
        const auto *enc = reinterpret_cast<const uchar *>(field.constData()) + zero + 1;
        const qsizetype encSize = field.size() - zero - 1;
        QString out;
        if (encSize > 0) {
            qsizetype pos = 0;
            // This byte is the upper half of the characters that operation 1 and corrected runs
            // produce.
            const quint32 high = enc[pos++];
            quint32 flagByte = 0;
            int flagBits = 0;
            const qsizetype maxLen = 2048;
            while (pos < encSize && out.size() < maxLen) {
                if (flagBits == 0) {
                    flagByte = enc[pos++];
                    flagBits = 8;
                }
                // Each flag byte holds four operations, the highest two bits first: 0x1B is 00 01
                // 10 11 and runs operations 0, 1, 2, 3. The mask after the shift below drops the
                // used bits, which would otherwise make op larger than 3.
                const quint32 op = flagByte >> 6;
                if (op == 0) {
                    if (pos >= encSize)
                        break;
                    out += QChar(char16_t(enc[pos++]));
                } else if (op == 1) {
                    if (pos >= encSize)
                        break;
                    out += QChar(char16_t(enc[pos++] + (high << 8)));
                } else if (op == 2) {
                    if (pos + 1 >= encSize)
                        break;
                    out += QChar(char16_t(enc[pos] + (quint32(enc[pos + 1]) << 8)));
                    pos += 2;
                } else {
                    if (pos >= encSize)
                        break;
                    // A run repeats the OEM name from the position the output has reached, so
                    // out.size() serves as the index into ansi. The low seven bits plus 2 are the
                    // length: 3 copies five characters as they are, 0x83 copies five with the
                    // correction byte added to each and the high byte put above. Positions past
                    // the end of the OEM name count as zero.
                    quint32 length = enc[pos++];
                    if (length & 0x80) {
                        if (pos >= encSize)
                            break;
                        const quint32 correction = enc[pos++];
                        for (length = (length & 0x7F) + 2; length > 0 && out.size() < maxLen; --length) {
                            const quint32 a = out.size() < ansi.size() ? static_cast<uchar>(ansi.at(out.size())) : 0;
                            out += QChar(char16_t(((a + correction) & 0xFF) + (high << 8)));
                        }
                    } else {
                        for (length += 2; length > 0 && out.size() < maxLen; --length) {
                            const quint32 a = out.size() < ansi.size() ? static_cast<uchar>(ansi.at(out.size())) : 0;
                            out += QChar(char16_t(a));
                        }
                    }
                }
                flagByte = (flagByte << 2) & 0xFF;
                flagBits -= 2;
            }
        }
        // With no Unicode part, or one cut off before its first character, the OEM name before the
        // zero byte is used.
        return out.isEmpty() ? DecodeName(ansi, Dos) : out;
    }
    // Host 3 is Unix, where names may be UTF-8 without any mark, so both readings are scored.
    if (host == 3)
        return ArcNames::decode(field, {UTF8, Dos});
    return DecodeName(field, Dos);
}

} // namespace

void ArcFileTable::progressValue(qint64 part, qint64 whole)
{
    // 100 * part / whole to the nearest whole number, halves to even, in integers.
    if (whole <= 0 || part < 0)
        throw std::range_error("progress");
    quint64 q, rest;
    // 100 is less than 2^7, so below 2^56 the product stays under 2^63 and 64 bits are enough.
    // Larger parts take the 128-bit way.
    if (part < (qint64(1) << 56)) {
        q = quint64(part) * 100 / quint64(whole);
        rest = quint64(part) * 100 % quint64(whole);
    } else {
        const unsigned __int128 num = static_cast<unsigned __int128>(part) * 100;
        q = quint64(num / quint64(whole));
        rest = quint64(num % quint64(whole));
    }
    // rest is less than whole, so doubling it cannot overflow. 1 of 8 is 12.5 and stays at the
    // even 12; 3 of 8 is 37.5 and goes up to 38.
    const quint64 twice = rest * 2;
    if (twice > quint64(whole) || (twice == quint64(whole) && (q & 1)))
        ++q;
    // A position beyond the file's size gives more than 100, which is passed on; above 255 the
    // value would not fit the quint8 of the signal.
    if (q > 255)
        throw std::range_error("progress");
    emit ProgressChange(static_cast<quint8>(q), 0, 100);
}

void ArcFileTable::progressAt(qint64 position)
{
    progressValue(position, m_fileSize);
}

// --- ZIP ------------------------------------------------------------------------------------

namespace {

// count and size are what the end record claims. They serve to find the start and to reserve room;
// the walk over the headers goes by signatures.
struct ZipDirectory {
    qint64 start = 0;   // file position of the first central header
    qint64 count = 0;
    qint64 size = 0;    // bytes of the central headers
};

// The central directory named by the end record (ZIP64 records included).
bool locateCentralDirectory(ArcInput &in, qint64 base, ZipDirectory &dir)
{
    const qint64 size = in.size();
    // The end record is 22 bytes and a comment of up to 65535, so it cannot begin further from the
    // end of the file than this.
    const qint64 tail = std::min<qint64>(size - base, 22 + 65535);
    if (tail < 22)
        return false;
    const qint64 tailStart = size - tail;
    const QByteArray bytes = in.read(tailStart, tail);
    if (bytes.size() != tail)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    qint64 found = -1, loose = -1;
    for (qint64 i = tail - 22; i >= 0; --i) {
        if (p[i] != 'P' || le32(p + i) != kZipEnd)
            continue;
        // The search goes backwards and stops at a record whose comment ends exactly at the end of
        // the file. Signature bytes inside a comment seldom pass that test. The last record that
        // ends earlier is kept as second choice, for archives with bytes appended after them.
        const qint64 end = tailStart + i + 22 + le16(p + i + 20);
        if (end == size) {
            found = tailStart + i;
            break;
        }
        if (end < size && loose < 0)
            loose = tailStart + i;
    }
    if (found < 0)
        found = loose;
    if (found < 0)
        return false;

    const uchar *e = p + (found - tailStart);
    quint64 count = le16(e + 10);
    quint64 cdSize = le32(e + 12);
    quint64 cdOffset = le32(e + 16);
    qint64 record = found;
    quint32 sig = 0;
    if (found - 20 >= base && in.u32(found - 20, sig) && sig == kZip64Locator) {
        quint64 z64 = 0;
        in.u64(found - 20 + 8, z64);
        // The locator stands in the 20 bytes ahead of the end record and gives the ZIP64 record's
        // offset. That offset is off when data was put in front of the archive, so the place
        // directly ahead of the locator is tried next, 56 bytes being the record without
        // extensible data.
        for (qint64 cand : {qint64(base + qint64(z64)), found - 20 - 56}) {
            const uchar *z = cand >= base ? in.at(cand, 56) : nullptr;
            if (z && le32(z) == kZip64End) {
                count = le64(z + 32);
                cdSize = le64(z + 40);
                cdOffset = le64(z + 48);
                record = cand;
                break;
            }
        }
    }
    // The directory lies between base and the record. The check also keeps the cast of cdSize
    // below from turning negative.
    if (cdSize > quint64(record - base))
        return false;
    auto centralAt = [&](qint64 pos) {
        quint32 s = 0;
        // An empty directory has no header to recognise, so its start has to coincide with the
        // record.
        return pos >= base && pos <= record && (count == 0 ? pos == record : (in.u32(pos, s) && s == kZipCentral));
    };
    // Counting back from the record comes first, as it does not depend on stored offsets. With 100
    // bytes put in front of an archive, a record at 1100 and a directory of 100 bytes give the
    // true start 1000, while the stored offset still says 900.
    qint64 start = record - qint64(cdSize);
    if (!centralAt(start)) {
        if (cdOffset > quint64(size))
            return false;
        start = base + qint64(cdOffset);
        if (!centralAt(start))
            return false;
    }
    dir.start = start;
    dir.count = qint64(count);
    dir.size = qint64(cdSize);
    return true;
}

} // namespace

// Looks for the directory through the end record first. Failing that, it walks from the header at
// p: central headers if it is one, else local headers with their data between them. Positions
// handed to the walks are relative to m_base.
ArcFileTable::ReadResult ArcFileTable::readZip(ArcInput &in)
{
    m_aType = Archive::zip;
    auto signatureAt = [&](qint64 p) {
        quint32 sig = 0;
        in.u32(m_base + p, sig);
        return sig;
    };
    qint64 p = 0;
    quint32 sig = signatureAt(0);
    if (sig != kZipLocal && sig != kZipCentral) {
        // Shown once; then the archive five bytes on, or further in, found as in a
        // self-extracting program.
        Boxes::MsgBox(kMismatch + QStringLiteral("\r\nzip"), Boxes::vbOKOnly, kBoxTitle);
        p = 5;
        sig = signatureAt(p);
        if (sig != kZipLocal && sig != kZipCentral) {
            const qint32 offset = findZipHeader(in.read(m_base, kSearchWindow), 0);
            if (offset == 0)
                return ReadResult::Fail;
            // offset counts from 1, with 0 for nothing found. Here m_base itself moves to the
            // header and p starts again at 0, while in the five-byte case above m_base stays and p
            // holds the distance.
            m_base += offset - 1;
            p = 0;
            sig = kZipLocal;
        }
    }
    ZipDirectory dir;
    if (locateCentralDirectory(in, m_base + p, dir)) {
        // A central header takes at least 46 bytes, so a count that cannot fit in the rest of the
        // file reserves nothing. What remains of the directory after the fixed parts is names,
        // extra fields and comments.
        if (dir.count > 0 && dir.count <= (in.size() - dir.start) / 46)
            m_members.reserve(dir.count, dir.size - 46 * dir.count);
        return readZipCentral(in, dir.start - m_base);
    }
    if (sig == kZipCentral)
        return readZipCentral(in, p);
    return readZipLocal(in, p);
}

// Goes on until the signature is missing or the file ends, without regard to the count in the end
// record. Entries gathered so far are dropped first: readZipLocal() comes here when it reaches the
// directory, which lists the same members again, now with icons and attributes.
ArcFileTable::ReadResult ArcFileTable::readZipCentral(ArcInput &in, qint64 p)
{
    m_members.truncate();
    for (;;) {
        const qint64 at = m_base + p;
        const uchar *h = in.at(at, 46);
        if (!h || le32(h) != kZipCentral)
            return ReadResult::Ok;
        const quint32 madeBy = le16(h + 4);
        const quint32 flags = le16(h + 8);
        const quint32 time = le16(h + 12), date = le16(h + 14);
        quint64 compressed = le32(h + 20);
        quint64 size = le32(h + 24);
        const quint32 n = le16(h + 28), e0 = le16(h + 30), k = le16(h + 32);
        const quint32 internal = le16(h + 36);
        const quint32 external = le32(h + 38);
        quint32 e = e0;
        const uchar *ne = nameAndExtra(in, at + 46, n, e);
        if (!ne)
            return ReadResult::Ok;  // cut off inside the name: no entry from stale fields
        if (size == 0xFFFFFFFF || compressed == 0xFFFFFFFF)
            zip64Sizes(ne + n, e, size, compressed);
        progressAt(p + 46 + n);

        const ArcMembers::Icon icon = (external & 0x10) ? ArcMembers::Folder
                                      : (internal & 1) ? ArcMembers::TextFile
                                                       : ArcMembers::Document;
        // Date in the upper half and time in the lower, the same layout as the single 32-bit stamp
        // of RAR and ARJ.
        const quint32 stamp = (date << 16) | time;
        const char *name = reinterpret_cast<const char *>(ne);
        if (ArcSortKey::isAscii(name, n))
            m_members.appendAscii(name, n, qint64(size), stamp, ArcMembers::DosStamp, icon, zipAttributes(external));
        else
            m_members.append(zipName(QByteArray(name, n), flags, ne + n, e, (madeBy >> 8) == 3 || unixExtra(ne + n, e)),
                             qint64(size), stamp, ArcMembers::DosStamp, icon, zipAttributes(external));
        p += 46 + qint64(n) + e0 + k;
    }
}

// Hops from one local header to the next across the data. Its entries stand only if no central
// header turns up at the end of the walk.
ArcFileTable::ReadResult ArcFileTable::readZipLocal(ArcInput &in, qint64 p)
{
    for (;;) {
        const qint64 at = m_base + p;
        quint32 sig = 0;
        in.u32(at, sig);
        if (sig == kZipCentral)
            return readZipCentral(in, p);
        if (sig != kZipLocal)
            return ReadResult::Ok;
        const uchar *h = in.at(at, 30);
        if (!h)
            return ReadResult::Ok;
        const quint32 flags = le16(h + 6);
        const quint32 time = le16(h + 10), date = le16(h + 12);
        quint64 compressed = le32(h + 18);
        quint64 size = le32(h + 22);
        const quint32 n = le16(h + 26), e0 = le16(h + 28);
        quint32 e = e0;
        const uchar *ne = nameAndExtra(in, at + 30, n, e);
        if (!ne)
            return ReadResult::Ok;
        const QByteArray name(reinterpret_cast<const char *>(ne), n);
        if (size == 0xFFFFFFFF || compressed == 0xFFFFFFFF)
            zip64Sizes(ne + n, e, size, compressed);
        const QString fullPath = zipName(name, flags, ne + n, e, unixExtra(ne + n, e));
        progressAt(p + 30 + n);

        const qint64 dataStart = p + 30 + n + e0;
        qint64 next = dataStart + qint64(compressed);
        // When flag bit 3 is set but the header does give a compressed size, that size is used and
        // no search is made.
        if ((flags & 0x08) && compressed == 0) {
            // Sizes follow the data in a descriptor: the next header ends the data.
            const qint64 found = in.findSignature(m_base + dataStart, kZipLocal, kZipCentral);
            const qint64 dataEnd = found < 0 ? in.size() : found;
            quint32 d = 0, c = 0, u = 0;
            // A descriptor is 16 bytes with its signature or 12 without. It is believed only when
            // its compressed size equals the distance from the data's start: with data at 1000 and
            // the next header at 1516, the first form must say 500, the second 504. If neither
            // fits, the header's size stays.
            if (dataEnd - 16 >= m_base + dataStart && in.u32(dataEnd - 16, d) && d == kZipDescriptor
                && in.u32(dataEnd - 8, c) && c == quint64(dataEnd - 16 - m_base - dataStart)) {
                in.u32(dataEnd - 4, u);
                size = u;
            } else if (dataEnd - 12 >= m_base + dataStart && in.u32(dataEnd - 8, c)
                       && c == quint64(dataEnd - 12 - m_base - dataStart)) {
                in.u32(dataEnd - 4, u);
                size = u;
            }
            next = found < 0 ? in.size() - m_base : found - m_base;
        }

        m_members.append(fullPath, qint64(size), (date << 16) | time, ArcMembers::DosStamp, ArcMembers::Document,
                         ArcMembers::NoAttributes);
        // A compressed size from a ZIP64 field can turn negative as qint64. Without this test the
        // walk could go back and list the same headers forever.
        if (next <= p)
            return ReadResult::Ok;
        p = next;
    }
}

// --- RAR ------------------------------------------------------------------------------------

ArcFileTable::ReadResult ArcFileTable::readRar(ArcInput &in)
{
    m_aType = Archive::rar;
    // The length is given because the marker ends in a zero byte, which a plain C string would
    // lose.
    static const QByteArray marker("Rar!\x1A\x07\x00", 7);
    const QByteArray head = in.read(m_base, 7);
    if (head != marker) {
        Boxes::MsgBox(kMismatch + QStringLiteral("\r\n") + DecodeName(head, Win), Boxes::vbOKOnly, kBoxTitle);
        return ReadResult::Fail;
    }
    quint32 h = 0;
    // The archive header follows the 7-byte marker and has its size at offset 5, hence 12. The
    // first block then starts at 7 + h.
    in.u16(m_base + 12, h);
    if (h >= 32760)
        return ReadResult::Fault;
    qint64 s = 7 + h;
    for (;;) {
        const qint64 at = m_base + s;
        quint32 type = 0;
        in.u8(at + 2, type);
        if (type >= 0x75 && type <= 0x79) {
            // Old comment, authenticity, sub-block, recovery record, signature: stepped over.
            const uchar *b = in.at(at, 7);
            if (!b)
                return ReadResult::Ok;
            const quint32 flags = le16(b + 3);
            quint32 add = 0;
            // Flag 0x8000 says that a 32-bit size of further data follows the 7-byte base header;
            // it is not counted in the header size, so it is added to the step.
            if ((flags & 0x8000) && !in.u32(at + 7, add))
                return ReadResult::Ok;
            const qint64 next = s + le16(b + 5) + qint64(add);
            // Seven bytes are the least a block header can have. Together with the second test
            // this makes s grow on each turn, so the loop ends.
            if (le16(b + 5) < 7 || next <= s)
                return ReadResult::Ok;
            s = next;
            continue;
        }
        // 0x7A blocks are laid out like file blocks and go through the same parsing, because their
        // packed data must be stepped over too, but they add no entry.
        if (type != 0x74 && type != 0x7A)
            return ReadResult::Ok;
        const uchar *b = in.at(at, 32);
        if (!b)
            return ReadResult::Ok;
        const quint32 flags = le16(b + 3);
        const quint32 headSize = le16(b + 5);
        quint64 packed = le32(b + 7);
        quint64 unpacked = le32(b + 11);
        const quint32 host = b[15];
        const quint32 ftime = le32(b + 20);
        const quint32 nameSize = le16(b + 26);
        const qint32 attributes = qint32(le32(b + 28));
        qint64 nameAt = 32;
        // Large files carry the upper halves of both sizes between the fixed part and the name,
        // which moves the name from 32 to 40. An upper half of 1 and a lower half of 0 make 4 GB.
        if (flags & 0x100) {
            const uchar *high = in.at(at + 32, 8);
            if (!high)
                return ReadResult::Ok;
            packed |= quint64(le32(high)) << 32;
            unpacked |= quint64(le32(high + 4)) << 32;
            nameAt = 40;
        }
        const QByteArray field = in.read(at + nameAt, nameSize);
        if (field.size() != qsizetype(nameSize))
            return ReadResult::Ok;
        progressAt(s + nameAt + nameSize);

        if (type == 0x74)
            m_members.append(rarName(field, flags, host), qint64(unpacked), ftime, ArcMembers::DosStamp,
                             (flags & 0xE0) == 0xE0 ? ArcMembers::Folder : ArcMembers::Document,
                             host == 3 ? unixAttributes(quint32(attributes)) : dosAttributes(attributes));
        const qint64 next = s + headSize + qint64(packed);
        if (next <= s || headSize < 7)
            return ReadResult::Ok;
        s = next;
    }
}

// --- ARJ ------------------------------------------------------------------------------------

namespace {

// Position after the extended headers that start at pos (each: size, data, CRC; size 0 ends).
bool skipArjExtended(ArcInput &in, qint64 &pos)
{
    // A header of 10 data bytes at 100 puts the next one at 100 + 2 + 10 + 4 = 116. The limit
    // bounds the walk. On false pos has already moved, and readArj() stops there with the entries
    // it has.
    for (int guard = 0; guard < 4096; ++guard) {
        quint32 size = 0;
        if (!in.u16(pos, size))
            return false;
        pos += 2;
        if (size == 0)
            return true;
        pos += qint64(size) + 4;
    }
    return false;
}

} // namespace

ArcFileTable::ReadResult ArcFileTable::readArj(ArcInput &in)
{
    m_aType = Archive::arj;
    quint32 id = 0;
    in.u16(m_base, id);
    if (id != 0xEA60) {
        Boxes::MsgBox(kMismatch + QStringLiteral("\r\n"), Boxes::vbOKOnly, kBoxTitle);
        return ReadResult::Fail;
    }
    quint32 b = 0;
    in.u16(m_base + 2, b);
    if (b == 0)
        return ReadResult::Ok;
    if (b >= 32759)
        return ReadResult::Fault;
    // 8 is the id, the header's size field and the CRC after the header: 2 + 2 + 4. The file
    // headers below add up the same way.
    qint64 pos = m_base + 8 + b;
    if (!skipArjExtended(in, pos))
        return ReadResult::Ok;
    qint64 l = pos - m_base;
    for (;;) {
        const qint64 at = m_base + l;
        id = 0;
        in.u16(at, id);
        if (id != 0xEA60)
            return ReadResult::Ok;
        b = 0;
        in.u16(at + 2, b);
        if (b == 0)
            return ReadResult::Ok;
        // The fixed part is read whatever the basic header's size says; a header that runs past
        // the end of the file gives no entry.
        const uchar *h = in.at(at + 4, std::max<quint32>(b, 30));
        if (!h)
            return ReadResult::Ok;
        const quint32 first = h[0];
        const quint32 host = h[3];
        const quint32 fileType = h[6];
        const quint32 stamp = le32(h + 8);
        const quint64 compressed = le32(h + 12);
        const quint64 size = le32(h + 16);
        const qint16 mode = qint16(le16(h + 26));
        QByteArray name;
        // The first header byte is the length of the fixed part, so the name begins there. It ends
        // at its zero byte or, lacking one, at the end of the basic header; if the fixed part
        // fills the header, the name stays empty.
        if (first < b) {
            const char *np = reinterpret_cast<const char *>(h + first);
            const qsizetype maxLen = b - first;
            qsizetype len = 0;
            while (len < maxLen && np[len] != '\0')
                ++len;
            name = QByteArray(np, len);
        }
        progressAt(l + b + 2);

        // arj on Unix stores the Unix time of the file in the date field.
        m_members.append(host == 2 ? ArcNames::decode(name, {UTF8, Dos}) : DecodeName(name, Dos), qint64(size), stamp,
                         host == 2 ? ArcMembers::UnixTime : ArcMembers::DosStamp,
                         fileType == 3   ? ArcMembers::Folder
                         : fileType == 1 ? ArcMembers::TextFile
                                         : ArcMembers::Document,
                         host == 2 ? unixAttributes(quint16(mode)) : dosAttributes(mode));

        pos = at + 4 + b + 4;
        if (!skipArjExtended(in, pos))
            return ReadResult::Ok;
        // The packed data follows the extended headers, so pos has to be past them before the size
        // is added.
        const qint64 next = pos - m_base + qint64(compressed);
        if (next <= l)
            return ReadResult::Ok;
        l = next;
    }
}

// --- CAB ------------------------------------------------------------------------------------

ArcFileTable::ReadResult ArcFileTable::readCab(ArcInput &in)
{
    m_aType = Archive::cab;
    if (in.read(m_base, 4) != QByteArrayLiteral("MSCF")) {
        Boxes::MsgBox(kMismatch, Boxes::vbOKOnly, kBoxTitle);
        return ReadResult::Fail;
    }
    // Offset 16 holds where the file records begin, counted from the start of the cabinet, and
    // offset 28 how many there are.
    quint32 first = 0, files = 0;
    in.u32(m_base + 16, first);
    in.u16(m_base + 28, files);
    if (first == 2147483647)
        return ReadResult::Fault;
    qint64 q = first;
    for (quint32 i = 1; i <= files; ++i) {
        const qint64 at = m_base + q;
        const uchar *r = in.at(at, 16);
        if (!r)
            return ReadResult::Ok;  // a record past the end of the file: no phantom entries
        const quint64 size = le32(r);
        const quint32 date = le16(r + 10), time = le16(r + 12), attribs = le16(r + 14);
        // The name runs to its zero byte; one that the end of the file cuts off ends the walk.
        QByteArray name;
        qsizetype zero = -1;
        for (qint64 from = at + 16; zero < 0;) {
            const QByteArray part = in.read(from, 4096);
            if (part.isEmpty())
                return ReadResult::Ok;
            zero = part.indexOf('\0');
            name += zero < 0 ? part : part.left(zero);
            from += part.size();
        }
        // zero was an index into the last piece read, so it is set to the length of the whole name
        // before the step. A zero byte at index 10 of the second piece means a name of 4096 + 10 =
        // 4106 bytes and a record of 16 + 4106 + 1.
        zero = name.size();
        q += 16 + zero + 1;
        // Progress goes by records here, not by file position, so the last record brings it to
        // 100.
        progressValue(i, files);

        const bool utf8 = attribs & 0x80;
        m_members.append(DecodeName(name, utf8 ? UTF8 : Win), qint64(size), (date << 16) | time, ArcMembers::DosStamp,
                         ArcMembers::Document, dosAttributes(qint16(utf8 ? attribs & ~0x80u : attribs)));
    }
    return ReadResult::Ok;
}
