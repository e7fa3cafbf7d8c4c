/*
 * Acts on a double click in a panel list by the icon key of the selected row: it opens a root,
 * enters a folder, lists the unsorted root, opens a work or opens an archive. The row's texts are
 * gathered first, and the name table of the panel may replace name and extension. Guards on the
 * panel's state then drop the click before an action starts. Rows of other kinds are left alone.
 */
#include "Tovrel/panels/ShellPanels.h"

// Activation of a panel's items by their kind.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellNames.h"
#include "Tovrel/panels/ShellPanelsRows.h"

using namespace PanelRows;

void ShellPanels::ListView1_DblClick(int index)
{
    Progressbar_Resize();
    Forms::ListView *lv = list(index);
    if (!lv || lv->ListItems().Count() == 0)
        return;
    // Set even when no row is selected; an empty list leaves the previous panel number in place.
    m_form.Ind_listview = index;
    Forms::ListItem *item = lv->SelectedItem();
    if (!item)
        return;
    const int altNumber = numberOf(subText(lv, item, Panels::ColAlt));
    const int nameIndex = numberOf(subText(lv, item, Panels::ColNewName));
    QString diskName = item->Text();
    QString diskExt = subText(lv, item, Panels::ColType);
    if (diskExt == QStringLiteral(" ?файл без расширения"))
        diskExt.clear();
    const NameTable &names = ShellNames::panelTable(index);
    // nameIndex counts from 1, so 3 reads entry 2. Zero or a number past the table keeps the texts
    // shown in the row.
    if (nameIndex > 0 && nameIndex <= names.size()) {
        diskName = names.at(nameIndex - 1).WinName;
        diskExt = names.at(nameIndex - 1).WinExtension;
    }
    try {
        const QString kind = lv->View() == Forms::ListView::lvwIcon ? item->Icon() : item->SmallIcon();
        PanelState &ps = panel[index];
        if (kind == QLatin1String("OpenFold") || ps.ftpShown || ps.ieCache || ps.busy)
            return;
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        if (index != 1 && index != 4)
            return;
        if (GetArcFlag(index) != 0)
            return;  // the archive view activates its own rows
        if (index == 1 && (kind == QLatin1String("Prj") || kind == QLatin1String("ArcPrj"))) {
            openRoot(kind == QLatin1String("ArcPrj"));
        } else if (isFolderKind(kind)) {
            if (index == 1)
                folderNavigate1(lv, item, diskName);
            else
                folderNavigate4(lv, item, diskName);
        } else if (index == 1 && kind == QLatin1String("PTree")) {
            listUnsortedRoot();
        } else if (index == 1 && kind == QLatin1String("Work")) {
            openWork(item->Tag().toInt());
        } else if (isArchiveExtension(diskExt)) {
            QString folder = Get_Path(index);
            // altNumber also counts from 1. In range, it names the folder that holds the archive
            // instead of the panel's own path.
            if (altNumber > 0 && altNumber <= ShellHelpers::CollectionCount(ps.altFolders))
                folder = ps.altFolders->at(altNumber - 1);
            OpenArchive(index, cQuenta::instance().PathAndSlash(folder) + diskName + QLatin1Char('.') + diskExt);
        }
    } catch (const Vb::VbError &e) {
        if (e.number() < 0)
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Listviw1_dblclick ") + QStringLiteral("\r\n") + QString::number(e.number()) +
                          QLatin1Char(' ') + e.description());
    }
}

void ShellPanels::connectActivation()
{
}
