/*
 * Reads and rewrites the head of plan files on disk and searches a loaded plan for tasks. The file
 * functions load the whole file, compare the four-byte mark and, where the title is wanted, let
 * readHeader walk the little-endian fields up to it. ReadPlanTitle takes the title from where that
 * walk ends, and ChangeSprjTitle rebuilds the bytes around it and hands them to PlanFile for
 * writing. FindProjectTask touches no file and works on the tags of a PlanModel.
 */
#include "Tovrel/projects/plans/SubPrj.h"

#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/cQuenta.h"

#include <QFile>
#include <QtEndian>

namespace SubPrj {

namespace {

QByteArray readAll(const QString &path, bool &ok)
{
    QFile f(WinPath::toNative(path));
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}

// Reads one little-endian value at pos and moves pos past it; when the bytes run out it returns
// false with pos and out unchanged.
template <class T>
bool get(const QByteArray &b, qint64 &pos, T &out)
{
    if (pos < 0 || pos + qint64(sizeof(T)) > b.size())
        return false;
    out = qFromLittleEndian<T>(b.constData() + pos);
    pos += sizeof(T);
    return true;
}

// The fixed header up to the title; false when the bytes end early.
struct Header {
    qint32 version = 0;
    qint16 titleField = 0;
    qint32 W = 0, H = 0, C = 0, R = 0, col = 0, row = 0;
    qint64 rowHeightsAt = 0;
    qint16 L = 0;
    qint64 titleAt = 0;
};

// Also returns true for version 1 or lower and for a zero titleField, with titleAt and L left at
// 0, so callers test these two fields again before using the title.
bool readHeader(const QByteArray &b, Header &h)
{
    qint64 pos = 4;
    if (!get(b, pos, h.version) || !get(b, pos, h.titleField))
        return false;
    if (h.version <= 1 || h.titleField == 0)
        return true;
    if (!get(b, pos, h.W) || !get(b, pos, h.H) || !get(b, pos, h.C) || !get(b, pos, h.R))
        return false;
    // R counts bytes, and comparing it with what remains keeps a damaged length from carrying pos
    // past the end.
    if (h.R < 0 || h.R > b.size() - pos)
        return false;
    h.rowHeightsAt = pos;
    pos += h.R;
    if (!get(b, pos, h.col) || !get(b, pos, h.row) || !get(b, pos, h.L))
        return false;
    if (h.L < 0 || h.L > b.size() - pos)
        return false;
    h.titleAt = pos;
    return true;
}

} // namespace

bool IsPlanFile(const QString &path)
{
    if (!Fso::FileExists(path))
        return false;
    bool ok = false;
    const QByteArray b = readAll(path, ok);
    return ok && b.size() >= 4 && b.left(4) == "SPRJ";
}

QString ReadPlanTitle(const QString &path)
{
    if (!Fso::FileExists(path))
        return {};
    bool ok = false;
    const QByteArray b = readAll(path, ok);
    if (!ok || b.size() < 26 || b.left(4) != "SPRJ")
        return {};
    Header h;
    if (!readHeader(b, h) || h.version <= 1 || h.titleField == 0)
        return {};
    return CodePage::fromAnsi(b.mid(h.titleAt, h.L));
}

QString FreePlanFileName(const QString &folder, qint32 &startIndex)
{
    const QString base = cQuenta::instance().PathAndSlash(folder);
    if (startIndex <= 0) {
        startIndex = 1;
        if (!Fso::FileExists(base + QStringLiteral("subprj.dat")))
            return QStringLiteral("subprj.dat");
    }
    qint32 n = startIndex;
    while (Fso::FileExists(base + QStringLiteral("subprj%1.dat").arg(n)))
        ++n;
    startIndex = n + 1;
    return QStringLiteral("subprj%1.dat").arg(n);
}

bool ChangeSprjTitle(QString &Title, QString &planFile, QString &target)
{
    if (Title.isEmpty())
        Title = Plan::kDefaultTitle;
    try {
        if (!Fso::FileExists(planFile))
            return false;
        bool ok = false;
        const QByteArray b = readAll(planFile, ok);
        if (!ok)
            Vb::raise(Vb::errPermissionDenied);
        if (b.size() < 26 || b.left(4) != "SPRJ")
            return false;
        Header h;
        if (!readHeader(b, h))
            Vb::raise(PlanFile::errDamagedPlan, QStringLiteral("Файл плана повреждён"));
        if (h.version <= 1 || h.titleField == 0)
            return false;
        const QByteArray rest = b.mid(h.titleAt + h.L);
        // target is filled in only after the header has passed, so a refused file leaves the
        // caller's empty value empty.
        if (target.isEmpty())
            target = planFile;
        // The field before W holds the title's length plus 2 in 16 bits, so 32765 bytes is the
        // limit: 32765 + 2 = 32767.
        const QByteArray title = CodePage::toAnsi(Title).left(32765);
        QByteArray out = b.left(8);
        char x[4];
        qToLittleEndian<qint16>(qint16(title.size() + 2), x);
        out.append(x, 2);
        // With R = 5 the title starts at 41 and L at 39, so the 29 bytes from offset 10 are kept
        // as they are.
        out.append(b.mid(10, h.titleAt - 2 - 10));  // W, H, C, R, row heights, column, row
        qToLittleEndian<qint16>(qint16(title.size()), x);
        out.append(x, 2);
        out.append(title);
        out.append(rest);
        PlanFile::writeAtomically(target, out);
        return true;
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № %1 в пп SubPrj.ChangeSprjTitle \r\n%2").arg(e.number()).arg(e.description()),
                      Boxes::vbOKOnly);
        return false;
    }
}

qint16 FindProjectTask(const PlanModel &plan, qint16 startRow, const QString &name, const QString &ext, qint16 kind,
                       bool backwards, bool skipDone)
{
    const int U = plan.tagRows() - 1;
    if (startRow <= 0 || startRow >= U)
        return -1;
    // An absent tag counts as empty text, so a task without a target matches an empty name.
    auto same = [](const QVariant &tag, const QString &text) {
        return (tag.isValid() ? tag.toString() : QString()) == text;
    };
    const int step = backwards ? -1 : 1;
    for (int r = startRow; backwards ? r >= 1 : r <= U - 1; r += step) {
        if (Plan::tagNumber(plan.tag(Plan::colKind, r)) != kind)
            continue;
        if (!same(plan.tag(Plan::colTarget, r), name) || !same(plan.tag(Plan::colTargetExt, r), ext))
            continue;
        if (skipDone && Plan::tagNumber(plan.tag(Plan::colState, r)) == 2)
            continue;
        return qint16(r);
    }
    return -1;
}

} // namespace SubPrj
