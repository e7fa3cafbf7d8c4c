#include "Tovrel/main/panels/ShellPanels.h"

// Renaming a panel row in place: the typed label renames the object on disk under the name the
// disk can carry and keeps the display name in the folder's Newname.dat; a work is renamed in
// work.lst.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/VbFiles.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelRename.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include <QFileInfo>

namespace {

bool existsAt(const QString &winPath)
{
    return QFileInfo::exists(WinPath::toNative(winPath));
}

bool sameObject(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(WinPath::toNative(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(WinPath::toNative(b)).canonicalFilePath();
}

} // namespace

void ShellPanels::ListView1_BeforeLabelEdit(int index, int &Cancel)
{
    Forms::ListView *lv = list(index);
    const PanelState &p = panel[size_t(index)];
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    // Archive, cache, FTP and letter views and rows that are no object of their own keep
    // their labels.
    if (!item || GetArcFlag(index) != 0 || p.arcMode || p.ieCache || p.ftpShown || p.packNumber > 0 ||
        !PanelRename::editable(item->Icon(), item->Text())) {
        Cancel = 1;
        return;
    }
    Old_name = item->Text();
}

void ShellPanels::ListView1_AfterLabelEdit(int index, int &Cancel, QString &NewString)
{
    Forms::ListView *lv = list(index);
    const PanelState &ps = panel[size_t(index)];
    Forms::ListItem *item = lv ? lv->SelectedItem() : nullptr;
    if (!item || GetArcFlag(index) != 0 || ps.arcMode || ps.ieCache || ps.ftpShown || ps.packNumber > 0) {
        Cancel = 1;
        return;
    }
    const QString typed = NewString;
    const QString kind = item->Icon();
    if (typed.isEmpty() || typed == item->Text()) {
        Cancel = 1;
        return;
    }
    if (PanelRename::refused(typed, kind)) {
        Boxes::MsgBox(PanelRename::kRefused, Boxes::vbCritical);
        Cancel = 1;
        return;
    }
    try {
        const int p = PanelRows::numberOf(PanelRows::subText(lv, item, 5));
        const QStringList alt = ps.altFolders.value_or(QStringList{});
        const QString folder = p > 0 && p <= alt.size() ? alt.at(p - 1) : Get_Path(index);
        if (kind == QLatin1String("Work")) {
            const int w = item->Tag().toInt();
            if (w < 1 || w > Works.size()) {
                Cancel = 1;
                return;
            }
            Works[w - 1].Name = typed;
            // A folder whose work.lst is gone keeps the new name in memory only.
            if (QFileInfo::exists(WinPath::toNative(cQuenta::instance().PathAndSlash(folder) + QStringLiteral("work.lst"))))
                Works::WorksWrite(folder, Works);
            return;
        }

        PanelRename::Row row;
        row.kind = kind;
        row.text = item->Text();
        row.typeText = PanelRows::subText(lv, item, 1);
        row.record = PanelRows::numberOf(PanelRows::subText(lv, item, 6));
        if (kind == QLatin1String("FTP_CloseFold"))
            row.ftpFile = item->Tag().toString();
        if (row.record > nnCount(index))
            row.record = 0;
        if (row.record > 0) {
            row.recordWinName = nnWinName(index, row.record);
            row.recordWinExtension = nnWinExtension(index, row.record);
        }
        const PanelRename::Plan plan = PanelRename::plan(row, typed);
        const QString dir = cQuenta::instance().PathAndSlash(folder);
        const QString from = dir + plan.oldDisk;
        const QString to = dir + plan.newDisk;
        if (!existsAt(from))
            Vb::raise(53, QStringLiteral("File not found"));
        const bool isFolder = PanelRename::iconType(kind) == 1;

        // Where the new disk name is another object's, the object keeps its disk name and the
        // typed one becomes its display name (or replaces a file when the user says so).
        bool keepDiskName = false;
        if (plan.newDisk != plan.oldDisk && existsAt(to) && !sameObject(from, to)) {
            const qint32 answer = ShellNames::nnAskExists(to, QFileInfo(WinPath::toNative(to)).isDir() || isFolder ? 4 : 1,
                                                          typed);
            if (answer == 1 && !isFolder && !QFileInfo(WinPath::toNative(to)).isDir()) {
                Vb::Kill(to);
            } else if (answer == 4) {
                keepDiskName = true;
            } else {
                Cancel = 1;
                return;
            }
        }
        if (!keepDiskName && plan.newDisk != plan.oldDisk) {
            Vb::Name(from, to);
            if (isFolder)
                followRenamedFolder(index, kind, from, to);
        }

        const qint32 icon = PanelRename::iconType(kind);
        auto setRecord = [&](const QString &winName, const QString &winExt) {
            if (row.record > 0) {
                nnSetWinName(index, row.record, winName);
                nnSetWinExtension(index, row.record, winExt);
                nnSetNewName(index, row.record, plan.name);
                nnSetNewExtension(index, row.record, plan.extension);
                nnSetSkipped(index, row.record, false);
            } else {
                row.record = nnAddItem(index, winName, winExt, plan.name, plan.extension, icon, p);
            }
            item->setSubItems(Panels::ColNewName, QString::number(row.record));
        };
        auto dropRecord = [&] {
            if (row.record > 0)
                nnSetSkipped(index, row.record, true);
            item->setSubItems(Panels::ColNewName, QStringLiteral("0"));
        };
        if (keepDiskName) {
            const QString shown = plan.extension.isEmpty() ? plan.name : plan.name + QLatin1Char('.') + plan.extension;
            if (shown.compare(plan.oldDisk, Qt::CaseInsensitive) == 0) {
                dropRecord();
            } else if (isFolder) {
                setRecord(plan.oldDisk, QString());
            } else {
                const int dot = plan.oldDisk.lastIndexOf(QLatin1Char('.'));
                setRecord(dot < 0 ? plan.oldDisk : plan.oldDisk.left(dot), dot < 0 ? QString() : plan.oldDisk.mid(dot + 1));
            }
        } else if (plan.needsRecord) {
            setRecord(plan.winName, plan.winExtension);
        } else {
            dropRecord();
        }
        nnSavePanelTable(index, p);
        if (kind == QLatin1String("FTP_CloseFold"))
            item->setTag(keepDiskName ? plan.oldDisk : plan.newDisk);
    } catch (const Vb::VbError &e) {
        if (e.number() == 5 || e.number() == 52 || e.number() == 75)
            Boxes::MsgBox(PanelRename::kRefused, Boxes::vbCritical);
        else
            Boxes::moduleError(QStringLiteral("ListView1_AfterLabelEdit "), e.number(), e.description());
        Cancel = 1;
    }
}
