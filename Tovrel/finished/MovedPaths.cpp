/*
 * Rewrites the paths stored in one folder's plan and package files after another folder has moved;
 * subfolders are not visited. The entry point sorts files by name and hands each to the plan or
 * the package routine. That routine loads the file, passes its candidate strings through one
 * shared prefix test, and saves only when at least one of them changed.
 */
#include "Tovrel/finished/MovedPaths.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Core/Vb.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"

#include <QDir>

namespace Finished {

namespace {

// The old head is cut off by length, not by text: with from C:\P\Big and to C:\A\Big, C:\P\Big\d1
// becomes C:\A\Big\d1. A path outside from stays untouched.
bool repointed(QString &path, const QString &from, const QString &to)
{
    if (path.isEmpty() || !WinPath::isAtOrUnder(path, from))
        return false;
    path = to + path.mid(from.size());
    return true;
}

bool repointPlan(const QString &file, const QString &from, const QString &to)
{
    PlanModel plan;
    PlanFile::ReadResult read;
    try {
        read = PlanFile::read(file, plan);
    } catch (const Vb::VbError &) {
        return false;
    }
    FlexGridModel &g = plan.grid();
    bool changed = false;
    // Grid columns count from 0 but column types from 1, so grid column 0 is tested as type 1. Row
    // 0 is passed over.
    for (int c = 0; c + 1 < g.Cols(); ++c) {
        if (plan.columnType(c + 1) != Plan::tcTarget)
            continue;
        for (int r = 1; r < g.Rows(); ++r) {
            QString text = g.TextMatrix(r, c);
            if (!repointed(text, from, to))
                continue;
            g.setTextMatrix(r, c, text);
            // The cell's tag carries the path too, so it must change together with the text.
            plan.setTag(c, r, text);
            changed = true;
        }
    }
    if (changed)
        PlanFile::write(file, plan, read.title);
    return changed;
}

bool repointPackage(const QString &file, const QString &from, const QString &to)
{
    Pkg::PackageData data;
    if (Pkg::PackageFile::read(file, data) != Pkg::PackageFile::Ok)
        return false;
    bool changed = false;
    for (Pkg::FileRecord &r : data.records)
        for (QString &v : r.step.values)
            changed |= repointed(v, from, to);
    // A package whose write fails is not counted as rewritten.
    if (changed && !Pkg::PackageFile::write(file, Pkg::PackageFile::build(data)))
        return false;
    return changed;
}

} // namespace

int repointPlansAndPackages(const QString &folder, const QString &from, const QString &to)
{
    const QDir dir(WinPath::toNative(folder));
    int rewritten = 0;
    // The names are filtered before anything else is looked at (a projects root holds many).
    for (const QString &entry : dir.entryList({QStringLiteral("subprj*.dat"), QStringLiteral("package*.dat")},
                                              QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = WinPath::fromNative(dir.filePath(entry));
        const QString name = path.section(u'\\', -1);
        if (Vb::MaskMatch(name, QStringLiteral("subprj*.dat")))
            rewritten += repointPlan(path, from, to) ? 1 : 0;
        else if (Vb::MaskMatch(name, QStringLiteral("package*.dat")))
            rewritten += repointPackage(path, from, to) ? 1 : 0;
    }
    return rewritten;
}

} // namespace Finished
