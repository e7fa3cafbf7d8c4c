#include "Tovrel/main/panels/ShellPanels.h"

// Renaming a panel row in place: the typed label with the row's extension becomes the object's
// name on disk (a name Windows does not allow, or one another object has, is not taken); a work
// is renamed in work.lst.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/VbFiles.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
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
        // The typed label with the row's extension is the new name on disk; a name Windows does
        // not allow is not taken (the full rename command keeps such names as display names).
        if (PanelRename::notOnDisk(typed)) {
            Boxes::MsgBox(PanelRename::kRefused, Boxes::vbCritical);
            Cancel = 1;
            return;
        }
        const QString dir = cQuenta::instance().PathAndSlash(folder);
        const QString from = dir + PanelRename::diskName(row);
        const QString ext = PanelRename::shownExtension(row);
        const QString to = dir + (ext.isEmpty() ? typed : typed + u'.' + ext);
        if (!existsAt(from))
            Vb::raise(53, QStringLiteral("File not found"));
        // Another object of that name stays as it is: nothing is renamed.
        if (existsAt(to) && !sameObject(from, to))
            Vb::raise(58, QStringLiteral("File already exists"));
        Vb::Name(from, to);
        if (PanelRename::iconType(kind) == 1)
            followRenamedFolder(index, kind, from, to);
        // The display name the row showed is replaced by the name on disk.
        if (row.record > 0) {
            nnSetSkipped(index, row.record, true);
            item->setSubItems(Panels::ColNewName, QStringLiteral("0"));
            nnSavePanelTable(index, p);
        }
        if (kind == QLatin1String("FTP_CloseFold"))
            item->setTag(cQuenta::instance().FileTitle(to));
    } catch (const Vb::VbError &e) {
        if (e.number() == 5 || e.number() == 52 || e.number() == 75)
            Boxes::MsgBox(PanelRename::kRefused, Boxes::vbCritical);
        else
            Boxes::moduleError(QStringLiteral("ListView1_AfterLabelEdit "), e.number(), e.description());
        Cancel = 1;
    }
}
