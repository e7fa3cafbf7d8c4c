/*
 * Builds the rows of the side panels, chooses the filter buttons for a place and reads the size,
 * date and attribute columns from the disk. A side listing takes two steps: sideFileNames gives
 * the names, and sideRow turns one name into a row. Objects on disk may vanish or refuse to be
 * read at any time, so a failed read leaves its column blank or unset and the rest of the row is
 * still delivered. Sizes and dates pass through sizeText and dateText in both sideRow and
 * infoColumns, so they look the same in each.
 */
#include "Tovrel/panels/PanelSide.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Files/VbFiles.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellHelpers.h"

#include <QFileInfo>
#include <QSet>
#include <cmath>

namespace PanelSide {

QString noExtensionText()
{
    return Panels::kNoExtension;
}

QString sizeText(qint64 bytes)
{
    return Vb::FormatNumber(double(bytes), QStringLiteral("#,##0"));
}

QString dateText(const QDateTime &dateTime)
{
    // The time is rebuilt from hours, minutes and seconds to drop the milliseconds before
    // formatting.
    const QTime time = dateTime.time();
    return Vb::FormatDate(dateTime.date(), QTime(time.hour(), time.minute(), time.second()), QStringLiteral("General Date"));
}

QStringList sideFileNames(int panel, const QString &folderIn, const QString &tmplIn)
{
    QString folder = folderIn;
    if (folder.size() == 3 && folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    QString tmpl = tmplIn.isEmpty() ? QStringLiteral("*.*") : tmplIn;
    QStringList names;
    if (panel == Panels::CachePanel) {
        ShellHelpers::List_Files(names, folder, tmpl, false);
        // The first entry of the List_Files result is not used as a file name. removeFirst
        // requires a list that is not empty.
        names.removeFirst();
    } else {
        try {
            names = Vb::DirList(cQuenta::instance().PathAndSlash(folder) + tmpl, Files::vbSystem);
        } catch (const Vb::VbError &) {
            names.clear();
        }
    }
    // Overlapping masks give a name twice; the panel shows each file once.
    QSet<QString> seen;
    // The set only answers whether a name has been seen; the list keeps the order of first
    // appearance, which the set would lose. Names differing in case count as different.
    QStringList once;
    once.reserve(names.size());
    for (const QString &n : std::as_const(names))
        if (!seen.contains(n)) {
            seen.insert(n);
            once.append(n);
        }
    return once;
}

PanelRow sideRow(int panel, const QString &folder, const QString &fileName)
{
    cQuenta &q = cQuenta::instance();
    PanelRow row;
    row.isFile = true;
    row.kind = fileName;
    row.text = q.file_name(fileName);
    const QString ext = q.Ext_file(fileName);
    if (panel != Panels::CachePanel)
        row.tag = ext;
    const QString path = q.PathAndSlash(folder) + fileName;
    row.toolTip = panel == Panels::CachePanel ? folder + QLatin1Char('\\') + fileName : path;
    row.sub[Panels::ColType] = ext.isEmpty() ? noExtensionText() : ext;
    const QFileInfo fi(WinPath::toNative(path));
    // A file gone since the listing still gets a row, with size 0 and an empty date column.
    row.size = fi.exists() ? fi.size() : 0;
    row.sub[Panels::ColSize] = sizeText(row.size);
    if (fi.exists()) {
        row.date = fi.lastModified();
        row.sub[Panels::ColDate] = dateText(row.date);
    }
    try {
        row.sub[Panels::ColAttr] = ShellHelpers::AttrString(path);
    } catch (const Vb::VbError &) {
    }
    return row;
}

int percentOf(double value, double max, bool truncate)
{
    // Dividing by zero would give an infinity or NaN, which cannot be converted to int.
    if (max == 0)
        return 0;
    const double p = 100.0 * value / max;
    return int(truncate ? std::floor(p) : Vb::RoundHalfEven(p));
}

FilterLayout filterLayout(int panel, const QString &parDir, const QString &path, int active, double buttonWidth)
{
    FilterLayout l;
    const QStringList projectKinds = {QStringLiteral("Work"),    QStringLiteral("Plans"),    QStringLiteral("Relative"),
                                      QStringLiteral("Package"), QStringLiteral("CloseFold"), QStringLiteral("File"),
                                      QStringLiteral("ShowHidden")};
    const QStringList mailKinds = {QStringLiteral("mPack"), QStringLiteral("Mail"), QStringLiteral("User"),
                                   QStringLiteral("Org")};
    const QString subfolders = QStringLiteral("UseTemplSubfld");
    // Panels 2 and 3 get the project set whichever panel is active, so this test has to come
    // before the one for active panel 4. When neither branch applies, the set stays Unchanged and
    // both button lists are empty.
    if ((parDir.isEmpty() && panel == 1 && active == 1) || panel == 2 || panel == 3) {
        l.set = FilterLayout::ProjectSet;
        (path.isEmpty() ? l.hidden : l.visible) << projectKinds;
        l.visible << mailKinds;
        l.hidden << subfolders;
        if (path.isEmpty()) {
            l.templateVisible = false;
            l.templateWidth = 0;
            l.toolbarLeft = 10;
        }
    } else if ((!parDir.isEmpty() && active == 1) || active == 4) {
        l.set = FilterLayout::FolderSet;
        l.visible = {QStringLiteral("CloseFold"), QStringLiteral("File"), QStringLiteral("ShowHidden"), subfolders};
        l.hidden = {QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Relative"),
                    QStringLiteral("Package")};
        l.hidden << mailKinds;
        // Both values grow by three button widths, which keeps the default gap of 10 twips: a
        // button width of 300 gives a box of 1695 and a toolbar at 1705.
        l.templateWidth = 3 * buttonWidth + 795;
        l.toolbarLeft = 3 * buttonWidth + 805;
    }
    return l;
}

InfoColumns infoColumns(const QString &kind, const QString &name, const QString &type, const QString &folder,
                        bool folderSizes)
{
    static const QSet<QString> objects = {
        QStringLiteral("Package"), QStringLiteral("Plans"), QStringLiteral("DirUp"),  QStringLiteral("Root"),
        QStringLiteral("Work"),    QStringLiteral("Relative"), QStringLiteral("PTree"), QStringLiteral("Pack"),
        QStringLiteral("ReturnFolder"), QStringLiteral("Inbox"), QStringLiteral("Outbox"), QStringLiteral("Sent"),
        QStringLiteral("Rough copies"), QStringLiteral("User")};
    InfoColumns c;
    // These kinds leave all three columns unset, so whatever the row already shows is kept.
    if (objects.contains(kind))
        return c;
    cQuenta &q = cQuenta::instance();
    auto attributes = [&c](const QString &path) {
        try {
            c.attributes = ShellHelpers::AttrString(path);
        } catch (const Vb::VbError &) {
        }
    };
    if (kind == QLatin1String("CloseFold") || kind == QLatin1String("CloseFoldHidden")) {
        const QString path = q.PathAndSlash(folder) + name;
        if (!Fso::FolderExists(path))
            return c;
        const Fso::Folder f(path);
        // Size, date and attributes are each guarded on their own, so a subfolder that cannot be
        // read costs the size but not the other two.
        if (folderSizes) {
            try {
                c.size = sizeText(f.Size());
            } catch (const Vb::VbError &) {
            }
        }
        try {
            const QDateTime d = f.DateLastModified();
            if (d.isValid())
                c.date = dateText(d);
        } catch (const Vb::VbError &) {
        }
        attributes(path);
        return c;
    }
    QString file = name;
    // "readme" with type "txt" becomes "readme.txt". The text standing for a missing extension
    // must not be appended, or the file would not be found.
    if (!type.isEmpty() && !Vb::TextStartsWith(type, noExtensionText()))
        file += QLatin1Char('.') + type;
    const QString path = q.PathAndSlash(folder) + file;
    const QFileInfo fi(WinPath::toNative(path));
    if (!fi.exists())
        return c;
    // The name may turn out to be a folder on disk; it then gets a date and attributes but no
    // size.
    if (fi.isFile())
        c.size = sizeText(fi.size());
    c.date = dateText(fi.lastModified());
    attributes(path);
    return c;
}

} // namespace PanelSide
