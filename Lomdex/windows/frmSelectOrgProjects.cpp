// The projects tab of frmSelectOrg: the project folders linked to the organisation, job title
// or employee on view, adding and removing links, moving a link between the projects tree and
// the archive.

#include "Lomdex/windows/frmSelectOrg.h"

#include "Lomdex/NullConv.h"
#include "Lomdex/windows/AbWindow.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFileInfo>

using namespace Lomdex;

namespace {

// Marks an archived project in two places: as the icon of its row and as the image of the
// PrjArcPrj button, which tbPrj_ButtonClick reads back as the current state.
const QString kArchived = QStringLiteral("ArcPrj");

// Moves the control to the row shown by the list's item of that index (rows in list order).
void moveToItemRow(Dao::DataControl &data, int index)
{
    // Items count from 1 and AbsolutePosition from 0, so item 3 is position 2. MoveLast comes
    // first so that the recordset is fully populated; in DAO it fails on an empty one, which is
    // why callers check anyRow beforehand.
    Dao::Recordset &rs = data.recordset();
    rs.MoveLast();
    rs.setAbsolutePosition(index - 1);
}

} // namespace

// Returns the id and its type together because neither is enough alone: the same number may be an
// organisation and an employee. Every level other than 2 and 4 counts as the organisation in
// Parent_ID.
qint32 frmSelectOrg::projectOwner(qint32 *ownerType) const
{
    switch (ListLevel) {
    case 2: *ownerType = oJob_ID; return Job_ID;
    case 4: *ownerType = oEmployees_ID; return Employee_ID;
    default: *ownerType = oOrganization_ID; return Parent_ID;
    }
}

void frmSelectOrg::FillProjectsList()
{
    lvwPrj->ListItems().Clear();
    // The button is reset before the early returns below, so an empty list does not keep the
    // archive image of the project selected before.
    Forms::Button *move = tbPrj->Buttons().Item(QStringLiteral("PrjArcPrj"));
    move->setImage(QStringLiteral("Prj"));
    move->setToolTipText(QStringLiteral("Отправить в Архив"));
    qint32 type = 0;
    const qint32 owner = projectOwner(&type);
    if (ListLevel == 0 && Parent_ID == 0) {
        bind(*DataPrj, QString());
        return;
    }
    bind(*DataPrj, ProjectListOfOwnerSql(owner, type));
    if (!AbWindow::anyRow(*DataPrj))
        return;
    Dao::Recordset &rs = DataPrj->recordset();
    rs.MoveFirst();
    // One item per row, in recordset order and with none skipped: moveToItemRow depends on this to
    // get from an item back to its record.
    while (!rs.eof()) {
        const QString icon = rs.value(QStringLiteral("InsArcPrj")).toBool() ? kArchived : QStringLiteral("Prj");
        lvwPrj->ListItems().Add(0, {}, NullConv::NullConvStr(rs.value(QStringLiteral("Project"))), icon, icon);
        rs.MoveNext();
    }
    if (lvwPrj->ListItems().Count() > 0) {
        if (!lvwPrj->SelectedItem())
            lvwPrj->setSelectedItem(lvwPrj->ListItems().Item(1));
        lvwPrj_ItemClick(lvwPrj->SelectedItem());
    }
    Lvwscroll::instance().SetMaxColWidth(lvwPrj);
}

// Keeps the button in step with the selected row. This also affects adding: with an archived
// project selected, the Add key opens the folder dialog on the archive tree.
void frmSelectOrg::lvwPrj_ItemClick(Forms::ListItem *item)
{
    if (!item)
        return;
    const bool archived = item->Icon() == kArchived;
    Forms::Button *move = tbPrj->Buttons().Item(QStringLiteral("PrjArcPrj"));
    move->setImage(archived ? kArchived : QStringLiteral("Prj"));
    move->setToolTipText(archived ? QStringLiteral("Восстановить из Архива") : QStringLiteral("Отправить в Архив"));
}

void frmSelectOrg::tbPrj_ButtonClick(const QString &key)
{
    if (Parent_ID == 0)
        return;
    const bool archived = tbPrj->Buttons().Item(QStringLiteral("PrjArcPrj"))->Image() == kArchived;
    qint32 type = 0;
    const qint32 owner = projectOwner(&type);
    Forms::ListItem *selected = lvwPrj->SelectedItem();
    if (key == u"Add") {
        cQuenta &q = cQuenta::instance();
        q.setAppPath(LibraryAppPath());
        const QString root = RootPath(archived);
        QVariantMap args{{QStringLiteral("AppPath"), LibraryAppPath()},
                         {QStringLiteral("Root"), root},
                         {QStringLiteral("ShowPanelFiltr"), false},
                         {QStringLiteral("Title"), QStringLiteral("Выбор проекта")}};
        // A starting folder is offered only when the root exists; it is the current project's
        // relative path placed under that root.
        if (Fso::FolderExists(root))
            args.insert(QStringLiteral("Path"), q.PathAndSlash(RootFolderName(archived))
                                                    + q.GetPrjRelPath(q.GetCurrentProjectFolder()));
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("OpenFolderDlg"), args);
        const QString path = answer.value(QStringLiteral("Path")).toString();
        // An answer with no "Cancel" entry counts as cancelled, so a link is added only when the
        // dialog says otherwise and gives a path.
        if (answer.value(QStringLiteral("Cancel"), true).toBool() || path.trimmed().isEmpty())
            return;
        Lomdex::addProjectLink(DataPrj->recordset(), owner, type, path, archived);
        DataPrj->Refresh();
        FillProjectsList();
    } else if (key == u"Del") {
        if (lvwPrj->ListItems().Count() == 0 || !selected || !AbWindow::anyRow(*DataPrj))
            return;
        // Both this branch and the next check for a selected item and for rows before positioning.
        // Deleting removes the link record only; the project folder is not touched.
        moveToItemRow(*DataPrj, selected->Index());
        DataPrj->recordset().Delete();
        DataPrj->Refresh();
        FillProjectsList();
    } else if (key == u"PrjArcPrj") {
        if (lvwPrj->ListItems().Count() == 0 || !selected || !AbWindow::anyRow(*DataPrj))
            return;
        moveToItemRow(*DataPrj, selected->Index());
        Dao::Recordset &rs = DataPrj->recordset();
        // The state comes from the record, not from the button, and is read before Edit, since the
        // path conversion and the new flag both start from the old value.
        const bool wasArchived = rs.value(QStringLiteral("InsArcPrj")).toBool();
        const QString path = ConvertPath(NullConv::NullConvStr(rs.value(QStringLiteral("Project"))), wasArchived);
        rs.Edit();
        rs.setValue(QStringLiteral("InsArcPrj"), !wasArchived);
        rs.setValue(QStringLiteral("Project"), NullConv::strConvNull(path));
        rs.Update();
        // The item is changed in place, with no refill, so the selection and the match between
        // items and rows are kept.
        selected->setText(path);
        const QString icon = wasArchived ? QStringLiteral("Prj") : kArchived;
        selected->setIcon(icon);
        selected->setSmallIcon(icon);
        // The folder is made in the other tree when missing; its content stays where it is.
        const QString native = WinPath::toNative(AbsPrjPath(path, !wasArchived));
        if (!native.isEmpty() && !QFileInfo::exists(native))
            QDir().mkpath(native);
        // The row's icon has just changed, so the button is set again to offer the opposite move.
        lvwPrj_ItemClick(selected);
    }
}
