/*
 * Forwards path and file-name helpers to the shared cQuenta instance and decodes stored names
 * through CodePage. Only IsUtf8NonAscii() does its own work: a strict UTF-8 check in one pass over
 * the bytes.
 */
#include "Druve/QuentaShim.h"

#include "Platform/Core/VbError.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/cQuenta.h"

namespace QuentaShim {

QString DecodeName(const QByteArray &bytes, Code source)
{
    const unsigned cp = source == UTF8 ? CodePage::CP_UTF8 : source == Dos ? 866u : 1251u;
    return CodePage::MultiByteToWideChar(cp, bytes);
}

bool IsUtf8NonAscii(const QByteArray &bytes)
{
    bool nonAscii = false;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        quint32 cp;
        // 0xC0 and 0xC1 could only begin two-byte forms of ASCII characters; starting at 0xC2
        // makes the smallest result 0x80, so this length needs no range check afterwards.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Tested before the loop below, so a sequence cut off by the end of the bytes is rejected
        // without reading past them.
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // E0 80 AF would decode to 0x2F, which fits in one byte, and ED A0 80 to the surrogate
        // 0xD800; both are refused, as is F4 90 80 80, which gives 0x110000.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        nonAscii = true;
        i += len;
    }
    // Still false here for empty or purely ASCII input.
    return nonAscii;
}

QString Ext_file(const QString &name)
{
    return cQuenta::instance().Ext_file(name);
}

QString file_name(const QString &name)
{
    return cQuenta::instance().file_name(name);
}

QString FileTitle(const QString &path)
{
    // Member paths never carry a drive; a text the common library refuses comes back whole.
    try {
        return cQuenta::instance().FileTitle(path);
    } catch (const Vb::VbError &) {
        return path;
    }
}

QString ParDir(const QString &path)
{
    return cQuenta::instance().ParDir(path);
}

int ComparePath(const QString &a, const QString &b)
{
    return cQuenta::instance().ComparePath(a, b);
}

QString SlashReverse(const QString &path, bool toSlash)
{
    return cQuenta::instance().SlashReverse(path, toSlash);
}

qint64 FileSize(const QString &windowsPath)
{
    return qint64(cQuenta::instance().FileSize(windowsPath));
}

} // namespace QuentaShim
