// The rooms list of frmSelectOrg: walking containers and rooms, its context menu and the
// commands of Toolbar2 (new container, room and phone, a phone's properties, rename, delete).
//
// A delete asks first and removes the rooms below, the room's resource links and its
// employees' room reference only once the room's own row is known to be there.

#include "Lomdex/windows/frmSelectOrg.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/NullConv.h"
#include "Lomdex/windows/AbWindow.h"
#include "Lomdex/windows/frmResProp.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"

using namespace Lomdex;

namespace {

QString roomIs(qint32 id) { return QStringLiteral("[Room ID]=") + QString::number(id); }

// Table and field come from literals in this file and the id is a number, so nothing needs
// quoting. With "Rooms", "rParent ID" and 7 the text ends in " Where [rParent ID]=7;".
QString rowsWhere(const char *table, const char *field, qint32 id)
{
    return SelectAllFieldsSql(QLatin1String(table), GetDatabasePath()) + QStringLiteral(" Where [")
        + QLatin1String(field) + QStringLiteral("]=") + QString::number(id) + u';';
}

void warn(const char *text) { Lomdex::MsgBox(QString::fromUtf8(text), Boxes::vbExclamation); }

// Reads the current row, so the caller must have placed the recordset on the room first. The two
// words returned are also the icon keys of the list, which is how FindListitem can find the room
// again.
QString roomKind(Dao::DataControl &rooms)
{
    return rooms.recordset().value(QStringLiteral("IsContainer")).toBool() ? QStringLiteral("Rooms")
                                                                           : QStringLiteral("Room");
}

bool isRoom(const QString &kind) { return kind == u"Rooms" || kind == u"Room"; }

} // namespace

void frmSelectOrg::connectRooms()
{
    connect(LvwRooms, &Forms::ListView::DblClick, this, [this] {
        guarded(QStringLiteral("LvwRooms_DblClick"), [this] { LvwRooms_DblClick(); });
    });
    connect(LvwRooms, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) {
        // Enter counts as a double click only without modifier keys and with something in the
        // list. KeyCode arrives by reference and is zeroed before the command runs, so the key
        // press is used up here.
        if (KeyCode == 13 && Shift == 0 && LvwRooms->ListItems().Count() > 0) {
            KeyCode = 0;
            guarded(QStringLiteral("LvwRooms_KeyDown"), [this] { LvwRooms_DblClick(); });
        }
    });
    connect(LvwRooms, &Forms::ListView::MouseUp, this, [this](int Button, int Shift, double x, double y) {
        // The mouse position is relative to the list, so the list's own offset is added to place
        // the menu in form coordinates.
        if (Button == 2 && Shift == 0)
            PopupMenu(mnuPopRoom, LvwRooms->Left() + x, LvwRooms->Top() + y);
    });
    connect(mnuPopRoomViewList, &Forms::Menu::Click, this, [this] {
        guarded(QStringLiteral("mnuPopRoomViewList_Click"), [this] { setRoomsIconSize(false); });
    });
    connect(mnuPopRoomViewList2, &Forms::Menu::Click, this, [this] {
        guarded(QStringLiteral("mnuPopRoomViewList2_Click"), [this] { setRoomsIconSize(true); });
    });
    connect(Toolbar2, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        guarded(QStringLiteral("Toolbar2_ButtonClick"), [this, key = b->Key()] { Toolbar2_ButtonClick(key); });
    });
}

// --- Walking -----------------------------------------------------------------------------------

void frmSelectOrg::LvwRooms_DblClick()
{
    Forms::ListItem *item = LvwRooms->ListItems().Count() > 0 ? LvwRooms->SelectedItem() : nullptr;
    if (!item)
        return;
    const QString kind = item->Icon();
    if (kind == u"DirUp") {
        // The bound query is remembered because the lookup below needs the whole Rooms table: the
        // container now open is not among the rows of its own level. If the lookup fails, the old
        // query is bound again and the list stays as it was.
        const QString level = DataRooms->RecordSource();
        bind(*DataRooms, QStringLiteral("Rooms"));
        const bool any = AbWindow::anyRow(*DataRooms);
        // findRow runs only when the table has rows, and the same flag later picks between the two
        // warnings.
        if (!any || !AbWindow::findRow(*DataRooms, roomIs(rParent_ID))) {
            bind(*DataRooms, level);
            warn(any ? "Контейнер не найден в базе!" : "Список комнат пуст!");
            return;
        }
        // Id, kind and name of the container being left are read while its row is current, because
        // the refill below binds other rows. With container 12 open under container 5, rParent_ID
        // becomes 5 and the item tagged 12 is selected in the refilled list.
        const qint32 left = rParent_ID;
        const QString leftKind = roomKind(*DataRooms);
        const QString leftName = NullConv::NullConvStr(DataRooms->recordset().value(QStringLiteral("RoomName")));
        rParent_ID = fieldLng(*DataRooms, QStringLiteral("rParent ID"));
        // RoomPath runs in step with rParent_ID: one entry is added for each step down and the
        // last one is dropped for each step up.
        if (!RoomPath.isEmpty())
            RoomPath.removeLast();
        txtRoom->setText(JoinRoomPathNames(RoomPath));
        FillRoomsList(Parent_ID);
        const QVariant tag(left);
        Lvwscroll::instance().FindListitem(LvwRooms, leftKind, leftName, &tag);
    } else if (isRoom(kind)) {
        // The tag of a room item is its Room ID. The row is checked before rParent_ID and RoomPath
        // change, so a room deleted meanwhile leaves the position untouched.
        const qint32 id = item->Tag().toInt();
        if (!AbWindow::findRow(*DataRooms, roomIs(id))) {
            warn("Контейнер не найден в базе!");
            return;
        }
        rParent_ID = id;
        RoomPath.append({id, item->Text()});
        txtRoom->setText(JoinRoomPathNames(RoomPath));
        FillRoomsList(Parent_ID);
        // After a step down the ".." item is selected, so pressing Enter again leads straight back
        // up.
        Lvwscroll::instance().FindListitem(LvwRooms, QStringLiteral("DirUp"), QStringLiteral(".."));
    } else if (kind == u"Email") {
        newLetter(item->Text());
    }
}

void frmSelectOrg::setRoomsIconSize(bool large)
{
    mnuPopRoomViewList->setChecked(!large);
    mnuPopRoomViewList2->setChecked(large);
    LvwRooms->setSmallIcons(large ? ImageList2 : ImageList1);
    Forms::ListItem *selected = LvwRooms->ListItems().Count() > 0 ? LvwRooms->SelectedItem() : nullptr;
    // Text, icon and tag are copied before FillRoomsList rebuilds the items. After the refill the
    // old pointer serves only as a yes or no and must not be dereferenced.
    const QString text = selected ? selected->Text() : QString();
    const QString icon = selected ? selected->Icon() : QString();
    const QVariant tag = selected ? selected->Tag() : QVariant();
    FillRoomsList(Parent_ID);
    if (selected)
        Lvwscroll::instance().FindListitem(LvwRooms, icon, text, tag.isValid() ? &tag : nullptr);
}

// Climbs from the organisation through its parents until one has rooms under rParent_ID, and
// leaves DataRooms bound to that one. If organisation 8 has none and its parent 3 has some,
// DataRooms ends on 3. With Parent_ID at zero or below only the first organisation is tried, and
// if nobody has rooms DataRooms stays on the last one tried.
void frmSelectOrg::FindParentOrgRooms(qint32 organisationId)
{
    QList<qint32> tried;
    // The tried list ends the climb if the parent links of the organisations form a loop.
    for (qint32 org = organisationId; org > 0 && !tried.contains(org); org = ParentOrganizationId(org, *DataOrg)) {
        tried << org;
        bind(*DataRooms, RoomsOfOrganizationSql(org, rParent_ID));
        if (AbWindow::anyRow(*DataRooms) || Parent_ID <= 0)
            return;
    }
}

// --- Toolbar2 ----------------------------------------------------------------------------------

void frmSelectOrg::Toolbar2_ButtonClick(const QString &key)
{
    // With no jobs listed, no button of this toolbar does anything.
    if (LvwJobs->ListItems().Count() == 0)
        return;
    Forms::ListItem *item = LvwRooms->ListItems().Count() > 0 ? LvwRooms->SelectedItem() : nullptr;
    const QString kind = item ? item->Icon() : QString();
    const qint32 tag = item ? item->Tag().toInt() : 0;
    if (key == u"NewRoomS" || key == u"NewRoom") {
        const QString name =
            Vb::Trim(Lomdex::InputBox(QStringLiteral("Введите имя комнаты"), QStringLiteral("Создание новой комнаты")));
        if (name.isEmpty())
            return;
        Dao::Recordset &rs = DataRooms->recordset();
        settle(rs);
        rs.AddNew();
        rs.setValue(QStringLiteral("Organization ID"), Organization_ID);
        rs.setValue(QStringLiteral("RoomName"), name);
        // The new room goes under the container now open, so it belongs to the level the user is
        // looking at.
        rs.setValue(QStringLiteral("rParent ID"), rParent_ID);
        if (key == u"NewRoomS")
            rs.setValue(QStringLiteral("IsContainer"), true);
        rs.Update();
        DataRooms->Refresh();
        FillRoomsList(Parent_ID);
    } else if (key == u"NewPhone") {
        // A phone is linked to the open room as its owner, and at the top level, where rParent_ID
        // is 0, there is no room to own it.
        if (rParent_ID == 0)
            return;
        const QString number = Vb::Trim(
            Lomdex::InputBox(QStringLiteral("Введите номер телефона"), QStringLiteral("Создание нового телефона")));
        if (number.isEmpty())
            return;
        const qint32 id = AddResource(number, rsPhone, rParent_ID, oRoom_ID);
        DataResourcesJ->Refresh();
        DataResourcesR->Refresh();
        FillRoomsList(Parent_ID);
        const QVariant newTag(id);
        Lvwscroll::instance().FindListitem(LvwRooms, QStringLiteral("Phone"), number, &newTag);
    } else if (key == u"Property") {
        if (kind == u"Phone")
            frmResProp::open(rsPhone, tag);
    } else if (key == u"Rename") {
        if (!item || kind == u"DirUp")
            return;
        // The text is used after the refill to find the item again, so each branch that renames
        // replaces it with the new name. An item of another kind keeps its text and the list is
        // just refilled.
        QString text = item->Text();
        if (isRoom(kind)) {
            const QString name = Vb::Trim(Lomdex::InputBox(QStringLiteral("Введите имя комнаты"),
                                                           QStringLiteral("Переименование комнаты"), text));
            if (name.isEmpty())
                return;
            if (!AbWindow::findRow(*DataRooms, roomIs(tag))) {
                warn("Комната или контейнер не найдены в базе!");
                return;
            }
            Dao::Recordset &rs = DataRooms->recordset();
            settle(rs);
            rs.Edit();
            rs.setValue(QStringLiteral("RoomName"), name);
            rs.Update();
            DataRooms->Refresh();
            text = name;
        } else if (kind == u"Phone") {
            text = RenameSelectedResource(1);
            DataResourcesJ->Refresh();
            DataResourcesR->Refresh();
        } else if (kind == u"Person") {
            text = RenameSelectedPerson(*DataEmpR, LvwRooms);
            DataEmpJ->Refresh();
            DataEmpR->Refresh();
        }
        FillRoomsList(Parent_ID);
        const QVariant again(tag);
        Lvwscroll::instance().FindListitem(LvwRooms, kind, text, &again);
    } else if (key == u"Delete") {
        if (!item || kind == u"DirUp")
            return;
        // Stays false for kinds that cannot be deleted here, such as Person or Email, so their
        // items remain in the list.
        bool removed = false;
        if (isRoom(kind)) {
            removed = DeleteRoom(tag);
        } else if (kind == u"Phone") {
            removed = DeleteResourceLink(*DataResources, *DataResourcesOwners, tag, rParent_ID, oRoom_ID) > 0;
        }
        // The list is not refilled after a delete. Only the one item goes, and only when the
        // database part reported success.
        if (removed)
            LvwRooms->ListItems().Remove(item->Index());
    }
}

// --- Delete ------------------------------------------------------------------------------------

bool frmSelectOrg::DeleteRoom(qint32 roomId)
{
    // The room's own row first, re-read: when it is gone, nothing below it is touched.
    DataRooms->Refresh();
    if (!AbWindow::findRow(*DataRooms, roomIs(roomId))) {
        warn("Комната или контейнер не найдены в базе!");
        return false;
    }
    // The walk starts with the room itself, so a loop in the tree that leads back to it is
    // recognised and does not delete it from within its own children.
    m_roomWalk = {roomId};
    DeleteChildRooms(roomId);
    m_roomWalk.clear();
    DeleteResourceLinksOfOwner(roomId, oRoom_ID, *DataResources, *DataResourcesOwners);
    DetachRoomEmployees(roomId);
    // The walk over the children binds DataRooms to other queries, so the row has to be found
    // again before Delete acts on the current record.
    if (!AbWindow::findRow(*DataRooms, roomIs(roomId))) {
        warn("Комната или контейнер не найдены в базе!");
        return false;
    }
    settle(DataRooms->recordset());
    DataRooms->recordset().Delete();
    DataRooms->Refresh();
    return true;
}

// Deletes depth first, so a row goes only after everything below it. If room 4 holds 9 and 10, and
// 9 holds 12, the rows go in the order 12, 9, 10, and DeleteRoom then removes 4.
bool frmSelectOrg::DeleteChildRooms(qint32 roomId)
{
    // Zero marks the top level. Without this check the query would match every top-level room and
    // empty the whole tree.
    if (roomId == 0)
        return true;
    withSource(*DataRooms, rowsWhere("Rooms", "rParent ID", roomId), [&] {
        // The ids are collected before any child is handled, because the recursion binds the same
        // DataRooms to deeper levels and would lose the place in a running loop.
        QList<qint32> children;
        Dao::Recordset &rs = DataRooms->recordset();
        if (AbWindow::anyRow(*DataRooms))
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
                children << NullConv::NullConvLng(rs.value(QStringLiteral("Room ID")));
        for (qint32 child : children) {
            // A damaged tree whose parents loop stops at a room met on the way down.
            if (m_roomWalk.contains(child))
                continue;
            m_roomWalk.append(child);
            DeleteChildRooms(child);
            DeleteResourceLinksOfOwner(child, oRoom_ID, *DataResources, *DataResourcesOwners);
            DetachRoomEmployees(child);
            if (AbWindow::findRow(*DataRooms, roomIs(child))) {
                settle(rs);
                rs.Delete();
                DataRooms->Refresh();
            }
        }
    });
    return true;
}

bool frmSelectOrg::DetachRoomEmployees(qint32 roomId)
{
    // Zero means no room, so the query would pick up all employees without one, and writing 0
    // again would never take them out of it.
    if (roomId == 0)
        return true;
    withSource(*DataEmpR, rowsWhere("Employees", "Room ID", roomId), [this] {
        // Each row placed elsewhere leaves the query: the first row left is the next one.
        for (qint64 left = rowCount(*DataEmpR); left > 0 && AbWindow::anyRow(*DataEmpR); --left) {
            Dao::Recordset &rs = DataEmpR->recordset();
            rs.MoveFirst();
            settle(rs);
            rs.Edit();
            rs.setValue(QStringLiteral("Room ID"), 0);
            rs.Update();
            DataEmpR->Refresh();
        }
    });
    return true;
}
