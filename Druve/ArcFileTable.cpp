/*
 * Reads an archive's directory into the shared table m_members and passes it on for display.
 * ReadList binds the view, takes the archive kind from the file name or from a signature search,
 * runs the reader for that kind over an ArcInput, and then has ReorganizeList sort the table, add
 * folders and show the current one. FindHeader does the signature search, and isArcComplexPath
 * separates an archive's own path from a path inside it. A failed read either resets the table
 * through failRead or, after a fault, leaves it as it stands.
 */
#include "Druve/ArcFileTable.h"
#include "Druve/ArcInput.h"
#include "Druve/QuentaShim.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

using namespace QuentaShim;

ArcFileTable::ArcFileTable(QObject *parent) : QObject(parent) {}

ArcFileTable::~ArcFileTable() = default;

// The old binding is replaced even when the new control is null or of neither kind; then all three
// pointers are null and the result is false.
bool ArcFileTable::BindViewControl(ArcViewControl *control)
{
    m_list = dynamic_cast<ArcListView *>(control);
    m_tree = m_list ? nullptr : dynamic_cast<ArcTreeView *>(control);
    m_pointerWindow = (m_list || m_tree) ? control : nullptr;
    return m_pointerWindow != nullptr;
}

// The null test is needed because public methods such as InsFold can run before any control is
// bound.
void ArcFileTable::setPointer(bool wait)
{
    if (m_pointerWindow)
        m_pointerWindow->setWaitPointer(wait);
}

// Returns false so that callers can leave with one statement. m_arcFilePath is not touched and
// still names the last archive read with success.
bool ArcFileTable::failRead()
{
    emit HideProgressbar();
    m_isArchive = false;
    m_aPath.clear();
    m_members.clear();
    setPointer(false);
    return false;
}

bool ArcFileTable::ReadList(const QString &arcFilePath, ArcViewControl *viewControl)
{
    // Leaves before the table is cleared, so its rows survive an unusable control.
    if (!BindViewControl(viewControl))
        return false;
    setPointer(true);
    m_members.clear();
    // An empty path counts as success with an empty table; the view is not refilled.
    if (arcFilePath.isEmpty()) {
        m_isArchive = true;
        m_arcFilePath.clear();
        setPointer(false);
        return true;
    }
    emit ProgressChange(0, 0, 100);
    m_fileSize = FileSize(arcFilePath);
    if (m_fileSize == 0)
        return failRead();
    QFile file(WinPath::toNative(arcFilePath));
    if (!file.open(QIODevice::ReadOnly)) {
        Boxes::MsgBox(QStringLiteral("Ошибка при открытии файла ") + arcFilePath,
                      Boxes::vbCritical | Boxes::vbOKOnly, QStringLiteral("Архив"));
        return failRead();
    }

    // The last three characters alone choose the reader, without a look at the signature, and the
    // archive is then taken to start at byte 0. Any other ending leads to the signature search.
    QString kind = arcFilePath.right(3).toLower();
    m_base = 0;
    if (kind != u"zip" && kind != u"rar" && kind != u"arj" && kind != u"cab") {
        qint32 offset = 0;
        Archive found = m_aType;
        FindHeader(arcFilePath, offset, found);
        // Offset 0 means no archive was found; found then still holds the value of m_aType and
        // must not be used.
        if (offset == 0)
            return failRead();
        kind = ExtFromArctype(found);
        // FindHeader counts from 1 and m_base from 0, so a signature in the first byte gives
        // offset 1 and base 0.
        m_base = offset - 1;
    }
    emit StatusTextChange(QStringLiteral("Чтение справочника архива: файл ") + arcFilePath
                          + QStringLiteral(" открыт"));

    // ArcInput keeps a reference to file, so the file has to stay open until the reader returns.
    ArcInput in(file, m_fileSize);
    ReadResult result = ReadResult::Fault;
    try {
        if (kind == u"zip")
            result = readZip(in);
        else if (kind == u"rar")
            result = readRar(in);
        else if (kind == u"arj")
            result = readArj(in);
        else
            result = readCab(in);
    } catch (const std::exception &) {
        result = ReadResult::Fault;
    }

    if (result == ReadResult::Fail)
        return failRead();
    // Unlike Fail, a Fault keeps m_aPath and the rows in the table.
    if (result == ReadResult::Fault) {
        file.close();
        emit HideProgressbar();
        setPointer(false);
        return false;
    }
    emit ProgressChange(100, 0, 100);
    try {
        ReorganizeList();
    } catch (const std::exception &) {
        // A fault of the display: the table stays as it is.
        file.close();
        emit HideProgressbar();
        setPointer(false);
        return false;
    }
    file.close();
    emit HideProgressbar();
    // Recorded only after the display has succeeded, so an earlier exit keeps the previous path.
    m_arcFilePath = arcFilePath;
    m_isArchive = true;
    setPointer(false);
    return true;
}

// Only the rows go; m_aPath, m_isArchive and the contents of the view stay.
void ArcFileTable::Clear()
{
    m_members.clear();
}

QString ArcFileTable::ExtFromArctype(Archive arctype)
{
    switch (arctype) {
    case Archive::zip:
        return QStringLiteral("zip");
    case Archive::rar:
        return QStringLiteral("rar");
    case Archive::arj:
        return QStringLiteral("arj");
    case Archive::cab:
        return QStringLiteral("cab");
    }
    return {};
}

qint32 ArcFileTable::findZipHeader(const QByteArray &window, qsizetype from)
{
    const QByteArray zipSig("PK\x03\x04", 4);
    const qsizetype end = std::min(window.size(), kSearchWindow);
    for (qsizetype hit = window.indexOf(zipSig, from); hit >= 0 && hit < end; hit = window.indexOf(zipSig, hit + 4)) {
        // The version needed is a little-endian word behind the 4-byte signature, so its high byte
        // is at hit + 5. The bytes 50 4B 03 04 14 00 have 0 there and are accepted.
        const uchar v = hit + 5 < window.size() ? static_cast<uchar>(window.at(hit + 5)) : 0;
        if (v == 0 || v == 10)
            return qint32(hit + 1);
    }
    return 0;
}

// Tries RAR, ZIP, ARJ and CAB in that order, and the first kind that matches wins even if another
// signature stands earlier in the file. An empty path or one that is not a file returns with
// offset unchanged, so the caller must set it to 0 first.
void ArcFileTable::FindHeader(const QString &filePath, qint32 &offset, Archive &arctype)
{
    constexpr qsizetype kWindow = kSearchWindow;
    const QString native = WinPath::toNative(filePath);
    if (filePath.isEmpty() || !QFileInfo(native).isFile())
        return;
    QByteArray window;
    {
        QFile file(native);
        if (file.open(QIODevice::ReadOnly))
            window = file.read(kWindow);
    }
    const qsizetype read = window.size();
    // Zeros past the end for the reads beside a hit; no signature begins with one, so a short
    // file is searched in its own bytes only.
    window.append(QByteArray(16, '\0'));
    const char *w = window.constData();
    const bool exe = Ext_file(filePath).toLower() == u"exe";

    // The length is given because the signature ends in a zero byte. RAR 5 files have 01 00 after
    // the 07 and do not match.
    qsizetype hit = window.indexOf(QByteArray("Rar!\x1A\x07\x00", 7));
    if (hit >= 0 && hit < kWindow) {
        offset = qint32(hit + 1);
        arctype = Archive::rar;
        return;
    }

    // In a program the search begins at 0-based position 24575, so the same bytes earlier in its
    // code are passed over.
    if (const qint32 zip = findZipHeader(window, exe ? 24576 - 1 : 0)) {
        offset = zip;
        arctype = Archive::zip;
        return;
    }

    const QByteArray arjSig("\x60\xEA", 2);
    auto arjHost = [w](qsizetype at) {
        const uchar host = static_cast<uchar>(w[at + 7]);
        // DOS, Windows 95 and Win32 hosts, and Unix (what arj writes on Linux).
        return host == 0 || host == 10 || host == 11 || host == 2;
    };
    // A basic header whose CRC holds (the header size, at most 2600, then its bytes and CRC).
    const qsizetype fileBytes = std::min<qsizetype>(read, kWindow);
    // The size word is at + 2, the header at + 4 and its CRC behind it. A 30-byte header at 0
    // therefore needs 38 bytes, counted without the zero padding. The bounds are tested before the
    // CRC is read.
    auto arjCrc = [w, fileBytes](qsizetype at) {
        const quint32 b = le16(reinterpret_cast<const uchar *>(w + at + 2));
        return b > 0 && b <= 2600 && at + 8 + qsizetype(b) <= fileBytes
               && le32(reinterpret_cast<const uchar *>(w + at + 4 + b)) == arcCrc32(w + at + 4, b);
    };
    const qsizetype sfx = exe ? window.indexOf("aRJsfX") : -1;
    if (sfx >= 0 && sfx < kWindow) {
        // An ARJ self-extracting program that carries its marker: the first header after it.
        for (hit = window.indexOf(arjSig, sfx + 5); hit >= 0 && hit < kWindow; hit = window.indexOf(arjSig, hit + 2)) {
            if (arjHost(hit)) {
                offset = qint32(hit + 1);
                arctype = Archive::arj;
                return;
            }
        }
        // A marker without a header behind it ends the search; CAB is not tried.
        offset = 0;
        return;
    }
    // Otherwise the first header whose CRC holds (the Linux self-extractor has no marker and
    // bytes of a header earlier in its code); else, except in a program, the first by its host.
    qsizetype byHost = -1;
    for (hit = window.indexOf(arjSig); hit >= 0 && hit < kWindow; hit = window.indexOf(arjSig, hit + 2)) {
        if (arjCrc(hit)) {
            // Overwrites an earlier match by host: with a host match at 100 and a valid CRC at
            // 5000, 5000 is used.
            byHost = hit;
            break;
        }
        if (byHost < 0 && !exe && arjHost(hit))
            byHost = hit;
    }
    if (byHost >= 0) {
        offset = qint32(byHost + 1);
        arctype = Archive::arj;
        return;
    }

    hit = window.indexOf(QByteArray("MSCF\0", 5));
    if (hit >= 0 && hit < kWindow) {
        offset = qint32(hit + 1);
        arctype = Archive::cab;
    } else {
        offset = 0;
    }
}

// Cuts components off the end until a file remains: "C:\a\b.zip\docs\x.txt" gives "C:\a\b.zip" and
// "docs\x.txt". Reaching a directory first means no file lies on the path. The outputs are set
// only when the result is true.
bool ArcFileTable::isArcComplexPath(const QString &complexPath, QString &arcFilePath, QString &aPath)
{
    QString current = complexPath;
    for (;;) {
        if (current.isEmpty())
            return false;
        const QFileInfo info(WinPath::toNative(current));
        if (info.isFile())
            break;
        if (info.isDir())
            return false;
        const qsizetype k = current.lastIndexOf(u'\\');
        if (k < 0)
            return false;
        current = current.left(k);
    }
    if (current.endsWith(u'\\'))
        current.chop(1);
    QString rest = complexPath.mid(current.size());
    if (rest.startsWith(u'\\'))
        rest.remove(0, 1);
    arcFilePath = current;
    aPath = rest;
    return true;
}
