/*
 * Keeps a person list, its recordsets and the filter toolbar in step. DbInit() binds the data
 * controls and picks the first record source; after that a toolbar click sets a new source on
 * DataPersonal and ends in ReFill(), which rebuilds the list and moves the other controls to the
 * selected person. The filter mode, filter project and current project live outside the object,
 * behind AbFilterMode(), AbFilterProject() and AbCurrentProject(), so they must be updated
 * together with rProject and the buttons. The data control pointers and LvwUser have to be set
 * before the first call.
 */
#include "Lomdex/windows/AddrDLG.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexTypes.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/dbPhoto.h"
#include "Lomdex/windows/AbWindow.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QDir>

#include <algorithm>

using namespace Lomdex;

namespace {

// An empty path is refused first, because QDir reads an empty name as the current directory, which
// would pass for an existing folder.
bool folderExists(const QString &winPath)
{
    return !winPath.isEmpty() && QDir(WinPath::toNative(winPath)).exists();
}

} // namespace

// A missing toolbar or button is ignored, so callers press keys without checking which ones the
// window has.
void AddrDLG::press(const char *key, bool pressed)
{
    if (tbPrj && tbPrj->Buttons().Exists(QLatin1String(key)))
        tbPrj->Buttons().Item(QLatin1String(key))->setValue(pressed ? Forms::Button::tbrPressed : Forms::Button::tbrUnpressed);
}

// With AllPersons it returns before the project filter is touched, leaving rProject, the buttons
// and AbFilterProject() as they were. Otherwise a given rProject selects that project's persons,
// and an empty one is replaced by the current project while the list shows the unsorted persons.
void AddrDLG::DbInit(bool AllPersons)
{
    const QString db = GetDatabasePath();
    DataPhoto->setDatabaseName(db);
    DataPhoto->setRecordSource(QStringLiteral("Photo"));
    DataPhoto->Refresh();
    DataPersonal->setDatabaseName(db);
    DataEmail->setDatabaseName(db);
    DataEmail->setRecordSource(QStringLiteral("Resources"));
    DataProjects->setDatabaseName(db);
    DataProjects->setRecordSource(QStringLiteral("Projects"));
    DataProjects->Refresh();
    DataPersonalFull->setDatabaseName(db);
    DataPersonalFull->setRecordSource(QStringLiteral("PersonalData"));
    DataPersonalFull->Refresh();
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath);
    if (AllPersons) {
        DataPersonal->setRecordSource(QStringLiteral("PersonalData"));
        DataPersonal->Refresh();
        return;
    }
    QString key;
    if (!rProject.isEmpty()) {
        key = rProject;
        DataPersonal->setRecordSource(PersonsOfProjectSql(rProject, InsArcPrj));
        press("CurPrj", true);
        press("NoPrj", false);
        if (txtPrj)
            txtPrj->setText(rProject);
    } else {
        const QString folder = q.GetCurrentProjectFolder();
        InsArcPrj = IsInArchiveRoot(folder);
        QString root = RootPath(InsArcPrj);
        // The key is relative to the parent of the root, not to the root itself; browse() rebuilds
        // the full path from that same parent, so the two must change together.
        key = folder.isEmpty() ? QString() : q.Rel_Path(folder, q.Dir_parent(root));
        rProject = key;
        DataPersonal->setRecordSource(UnsortedPersonsSql());
        press("CurPrj", false);
        press("NoPrj", true);
        if (txtPrj)
            txtPrj->setText(QString());
    }
    if (tbPrj && tbPrj->Buttons().Exists(QStringLiteral("Projects")))
        tbPrj->Buttons().Item(QStringLiteral("Projects"))->setImage(InsArcPrj ? QStringLiteral("ArcProjects")
                                                                               : QStringLiteral("Projects"));
    DataPersonal->Refresh();
    // Kept even when the unsorted persons are shown and the project box is empty: a later CurPrj
    // click copies this value into the box and lists that project.
    AbFilterProject() = key;
}

void AddrDLG::ReFill()
{
    LvwUser->ListItems().Clear();
    if (cmbSelectFullName)
        cmbSelectFullName->clear();
    DataPersonal->Refresh();
    DataEmail->Refresh();
    DataPersonalFull->Refresh();
    DataProjects->Refresh();
    AbList list;
    list.setColumnHeaders(LvwUser->ColumnHeaders().Count());
    list.setView(ExtractPhoto ? 0 : 3);
    list.attachImageLists(true, true);
    list.icons()->add(QStringLiteral("User"), QImage());
    PhotoBoxes boxes;
    boxes.picPhoto = picPhoto;
    boxes.scaledPhoto = ScaledPhoto;
    boxes.loadCurrent = [this] {
        // The newest photo of the record the filler stands on.
        if (!picPhoto)
            return;
        const qint32 id = fieldLng(*DataPersonal, QStringLiteral("Personal ID"));
        DataPhoto->setRecordSource(dbPhoto::PhotoOfPersonSql(id));
        DataPhoto->Refresh();
        *picPhoto = hasRow(*DataPhoto) ? dbPhoto::fromField(DataPhoto->recordset().value(QStringLiteral("Photo"))) : QImage();
    };
    FillPersonList(list, *DataPersonal, DataEmail, 1, QStringLiteral("User"), ExtractPhoto && picPhoto && ScaledPhoto,
                   &boxes, 1395, 1860);
    AbWindow::show(list, LvwUser, Thumbnails);
    // Selecting must come before FillLvwProjects(), which reads the person from the row that this
    // call finds in DataPersonalFull.
    if (Forms::ListItem *selected = LvwUser->SelectedItem())
        LvwUser_ItemClick(selected);
    FillLvwProjects();
    if (LvwUser->isVisible())
        LvwUser->setFocus();
    Lvwscroll::instance().SetMaxColWidth(LvwUser);
    DataPersFullReset();
}

void AddrDLG::LvwUser_ItemClick(Forms::ListItem *Item)
{
    if (!Item)
        return;
    // AbsolutePosition counts from 0 and the list runs opposite to the recordset: of 5 items, item
    // 1 is position 4 and item 5 is position 0. This holds only with one item per row in exactly
    // reversed order, so sorting or filtering the view alone would select the wrong person.
    if (AbWindow::anyRow(*DataPersonal))
        DataPersonal->recordset().setAbsolutePosition(LvwUser->ListItems().Count() - Item->Index());
    if (AbWindow::anyRow(*DataPersonalFull)) {
        Dao::Recordset &full = DataPersonalFull->recordset();
        full.MoveFirst();
        // This recordset has its own rows and order, so the person is found by the ID kept in the
        // item's tag and not by position.
        full.FindFirst(QStringLiteral("[Personal ID]=") + QString::number(Item->Tag().toInt()));
    }
    CancelEdit = false;
}

// When the list is empty, steps back from the first row to before the start, so that no person is
// current in DataPersonalFull.
void AddrDLG::DataPersFullReset()
{
    if (LvwUser->ListItems().Count() > 0 || !hasRow(*DataPersonalFull))
        return;
    Dao::Recordset &rs = DataPersonalFull->recordset();
    rs.MoveFirst();
    rs.MovePrevious();
}

void AddrDLG::FillLvwProjects()
{
    if (!LvwProjects)
        return;
    if (!AbWindow::anyRow(*DataPersonalFull)) {
        LvwProjects->ListItems().Clear();
        return;
    }
    Dao::Recordset &rs = DataPersonalFull->recordset();
    // The ID is read only if hasRow() agrees; otherwise person 0 is passed to the filler.
    const qint32 person = hasRow(*DataPersonalFull) ? NullConv::NullConvLng(rs.value(QStringLiteral("Personal ID"))) : 0;
    AbList list;
    FillPersonProjectsList(list, *DataProjects, person);
    AbWindow::show(list, LvwProjects);
}

// The button's picture is the state: "Projects" means the project tree, and any other key, such as
// "ArcProjects", means the archive. The InsArcPrj field answers only when the button is missing,
// so code that switches trees has to set both.
bool AddrDLG::IsInsArcPrj() const
{
    if (!tbPrj || !tbPrj->Buttons().Exists(QStringLiteral("Projects")))
        return InsArcPrj;
    return tbPrj->Buttons().Item(QStringLiteral("Projects"))->Image() != QLatin1String("Projects");
}

// Presses the button of the stored mode but releases none; a caller that changes the mode must
// call ReleaseOtherFilters() too.
void AddrDLG::Restore_tbPrj()
{
    switch (AbFilterMode()) {
    case AddrFiltr::AllPersons: press("AllMsg", true); break;
    case AddrFiltr::NoPrj: press("NoPrj", true); break;
    case AddrFiltr::CurPrj: press("CurPrj", true); break;
    default: break;
    }
}

void AddrDLG::tbPrj_ButtonClick(Forms::Button *Button)
{
    if (Button)
        tbPrj_ButtonClick(Button->Key());
}

// "NoPrj" releases CurPrj and AllMsg but does not press NoPrj itself. A key that is no filter,
// such as "Browse", changes nothing.
void AddrDLG::ReleaseOtherFilters(const QString &key)
{
    static const char *const filters[] = {"CurPrj", "NoPrj", "AllMsg"};
    if (std::none_of(std::begin(filters), std::end(filters), [&](const char *f) { return key == QLatin1String(f); }))
        return;
    for (const char *f : filters)
        if (key != QLatin1String(f))
            press(f, false);
    if (tbPrj)
        tbPrj->update();
}

// The text in txtPrj wins over AbFilterProject(), and the tree comes from the button picture, so
// callers must set both before they call this.
void AddrDLG::listProject()
{
    DataPersonal->setRecordSource(PersonsOfProjectSql(txtPrj ? txtPrj->text() : AbFilterProject(), IsInsArcPrj()));
    DataPersonal->Refresh();
    ReFill();
}

void AddrDLG::tbPrj_ButtonClick(const QString &key)
{
    cQuenta::instance().setAppPath(AppPath);
    if (key == QLatin1String("Browse")) {
        browse();
    } else if (key == QLatin1String("CurPrj")) {
        if (txtPrj)
            txtPrj->setText(AbFilterProject());
        AbFilterMode() = AddrFiltr::CurPrj;
        press("CurPrj", true);
        listProject();
    } else if (key == QLatin1String("Projects")) {
        switchTree();
    } else if (key == QLatin1String("NoPrj") || key == QLatin1String("AllMsg")) {
        const bool none = key == QLatin1String("NoPrj");
        press(none ? "NoPrj" : "AllMsg", true);
        AbFilterMode() = none ? AddrFiltr::NoPrj : AddrFiltr::AllPersons;
        if (txtPrj)
            txtPrj->setText(QString());
        // The unsorted persons do not depend on the tree, while AllMsg covers only persons in
        // projects of the tree now shown, unlike DbInit(true), which opens the whole table.
        DataPersonal->setRecordSource(none ? UnsortedPersonsSql() : PersonsInProjectsSql(IsInsArcPrj()));
        DataPersonal->Refresh();
        ReFill();
    } else {
        return;
    }
    if (tbPrj)
        tbPrj->update();
}

void AddrDLG::browse()
{
    const bool arc = IsInsArcPrj();
    const QString root = RootPath(arc);
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("OpenFolderDlg"),
                                             {{QStringLiteral("AppPath"), AppPath},
                                              {QStringLiteral("Root"), root},
                                              {QStringLiteral("ShowPanelFiltr"), false},
                                              {QStringLiteral("Title"), QStringLiteral("Выбор Составного проекта")},
                                              {QStringLiteral("Path"), rProject}});
    // An answer without a Cancel entry counts as cancelled, so nothing is changed on an empty
    // reply.
    if (answer.value(QStringLiteral("Cancel"), true).toBool()) {
        Restore_tbPrj();
        return;
    }
    const QString path = answer.value(QStringLiteral("Path")).toString();
    if (txtPrj) {
        txtPrj->setText(path);
        txtPrj->setToolTip(path);
    }
    cQuenta &q = cQuenta::instance();
    QString r = root;
    AbCurrentProject() = q.PathAndSlash(q.Dir_parent(r)) + path;
    AbFilterMode() = AddrFiltr::CurPrj;
    AbFilterProject() = path;
    rProject = path;
    ReleaseOtherFilters(QStringLiteral("CurPrj"));
    press("CurPrj", true);
    listProject();
}

void AddrDLG::switchTree()
{
    cQuenta &q = cQuenta::instance();
    // Read once up front, because setImage() below changes what IsInsArcPrj() returns while the
    // old tree is still needed to convert the paths.
    const bool wasArc = IsInsArcPrj();
    Forms::Button *projects = tbPrj && tbPrj->Buttons().Exists(QStringLiteral("Projects"))
                                  ? tbPrj->Buttons().Item(QStringLiteral("Projects"))
                                  : nullptr;
    if (!wasArc) {
        // The target folder is checked before any state changes, so a refused switch leaves
        // picture, caption and paths as they were.
        if (!folderExists(q.GetArchiveProjectsRoot())) {
            Lomdex::MsgBox(QStringLiteral("Архив пуст!"), Boxes::vbInformation);
            return;
        }
        if (projects)
            projects->setImage(QStringLiteral("ArcProjects"));
        InsArcPrj = true;
        if (mnuPopArc)
            mnuPopArc->setCaption(QStringLiteral("Восстановить из Архива"));
    } else {
        if (!folderExists(q.GetProjectsRoot()))
            return;
        if (projects)
            projects->setImage(QStringLiteral("Projects"));
        InsArcPrj = false;
        if (mnuPopArc)
            mnuPopArc->setCaption(QStringLiteral("Отправить в Архив"));
    }
    if (!AbCurrentProject().isEmpty())
        AbCurrentProject() = q.PathAndSlash(RootPath(!wasArc)) + q.Rel_Path(AbCurrentProject(), RootPath(wasArc));
    const QString converted = ConvertPath(txtPrj ? txtPrj->text() : AbFilterProject(), wasArc);
    if (txtPrj)
        txtPrj->setText(converted);
    rProject = converted;
    Restore_tbPrj();
    // Whatever filter was active, a switch ends on the converted project alone, so the button that
    // Restore_tbPrj() pressed for the old mode is released again below.
    AbFilterMode() = AddrFiltr::CurPrj;
    AbFilterProject() = converted;
    ReleaseOtherFilters(QStringLiteral("CurPrj"));
    press("CurPrj", true);
    listProject();
}
