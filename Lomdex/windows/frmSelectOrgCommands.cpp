// The commands of Toolbar1 on the organisation list of frmSelectOrg: new organisations,
// subdivisions, job titles, employees and resources, a resource's properties, renaming and
// deleting the selected item with the rows a delete takes along.
//
// The database has no cascading rules: every delete below removes its rows one by one. Names
// typed by the user are stored as field values only; criteria and SQL carry numbers.

#include "Lomdex/windows/frmSelectOrg.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/NullConv.h"
#include "Lomdex/cAddressbook.h"
#include "Lomdex/windows/AbWindow.h"
#include "Lomdex/windows/frmResProp.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"

using namespace Lomdex;

namespace {

QString n(qint32 v) { return QString::number(v); }
// Builds a criterion such as "[Job ID]=12" from a field name and a number. The brackets are needed
// because the field names contain spaces; the value is a qint32, so it needs no quoting.
QString idIs(const char *field, qint32 id) { return u'[' + QLatin1String(field) + QStringLiteral("]=") + n(id); }
qint32 lng(Dao::DataControl &c, const char *field) { return fieldLng(c, QLatin1String(field)); }

void warn(const char *text) { Lomdex::MsgBox(QString::fromUtf8(text), Boxes::vbExclamation); }

const QString kRenamePrompt = QStringLiteral("Введите новое имя выделенного объекта");
const QString kRenameTitle = QStringLiteral("Переименование объекта");

// The rename box over the current row of data: the name asked for (shown as the default)
// goes into field, Null for "?" when nullMark; the text the item is to show.
QString renameCurrent(Dao::DataControl &data, const QString &field, const QString &shown, bool nullMark)
{
    // The current text is offered as the default. An empty or blank answer leaves the row
    // untouched and hands the old text back, so a caller can put the result into the item without
    // checking it.
    const QString answer = Lomdex::InputBox(kRenamePrompt, kRenameTitle, shown);
    if (Vb::Trim(answer).isEmpty())
        return shown;
    Dao::Recordset &rs = data.recordset();
    settle(rs);
    rs.Edit();
    // Only an answer that is exactly "?" becomes Null, and only with nullMark. The answer is not
    // trimmed here, so " ?" is stored as text. The return value is still "?" for a Null name,
    // which is what the item then shows.
    rs.setValue(field, nullMark && answer == u"?" ? QVariant() : QVariant(answer));
    rs.Update();
    data.Refresh();
    return answer;
}

// Ties a toolbar key to its input box, list icon and resource type. The icon name doubles as the
// kind of a list item, so the table is read in two directions: NewResource searches it by key,
// ResourceTypeOfKind by icon.
struct NewResourceKind {
    const char *key, *prompt, *title, *icon;
    int type;
};
constexpr NewResourceKind kNewResources[] = {
    {"NewPhone", "Введите номер телефона", "Добавление телефона", "Phone", rsPhone},
    {"NewWeb", "Введите Адрес Web-страницы", "Добавление Web-страницы", "IE", rsWebPage},
    {"NewEmail", "Введите E-mail", "Добавление E-mail", "Email", rsEmail},
};

// Every Employees row of a job title, vacant positions included.
QString employeesOfJobSql(qint32 job)
{
    return SelectAllFieldsSql(QStringLiteral("Employees"), GetDatabasePath()) + QStringLiteral(" Where ")
        + idIs("Job ID", job) + u';';
}

// Names the same three icons as kNewResources. A kind added to the table has to be added here too,
// or its items could not be renamed, deleted or opened through "Property".
bool isResource(const QString &kind) { return kind == u"Phone" || kind == u"IE" || kind == u"Email"; }

// Deletes the current row of a control and re-reads it.
void deleteCurrent(Dao::DataControl &c)
{
    // The caller must already stand on the row to delete. After the Refresh the position is not to
    // be relied on, so callers search again before touching another row.
    settle(c.recordset());
    c.recordset().Delete();
    c.Refresh();
}

} // namespace

// --- Shared ------------------------------------------------------------------------------------

qint64 frmSelectOrg::rowCount(Dao::DataControl &data)
{
    // DAO raises an error for MoveLast on an empty recordset, hence the test first. The move
    // itself is needed because RecordCount of a dynaset counts only the rows visited so far. The
    // control is left on its last row.
    if (!AbWindow::anyRow(data))
        return 0;
    data.recordset().MoveLast();
    return data.recordset().RecordCount();
}

// Lends a control to a walk over other rows. Calls nest on the same control: each level remembers
// the source it found, so a recursive delete gives them back innermost first. Only the source is
// restored, not the current row, so a caller that needs its row must find it again.
void frmSelectOrg::withSource(Dao::DataControl &data, const QString &source, const std::function<void()> &walk)
{
    const QString remembered = data.RecordSource();
    bind(data, source);
    try {
        walk();
    } catch (...) {
        // The source goes back on an exception too; otherwise later commands would search the
        // walk's narrow set of rows and miss theirs.
        data.setRecordSource(remembered);
        data.Refresh();
        throw;
    }
    data.setRecordSource(remembered);
    data.Refresh();
}

// Tests from the innermost level outwards, because Job_ID stays set while an employee is entered.
// With Employee_ID 7, Job_ID 3 and Parent_ID 12 the owner is 7 as an employee; with Employee_ID 0
// it is 3 as a job title. It can return 0 when the list of organisations is on view, which
// NewResource refuses.
qint32 frmSelectOrg::currentOwner(qint32 *ownerType) const
{
    if (Employee_ID != 0) {
        *ownerType = oEmployees_ID;
        return Employee_ID;
    }
    if (Job_ID != 0) {
        *ownerType = oJob_ID;
        return Job_ID;
    }
    *ownerType = oOrganization_ID;
    return Parent_ID;
}

qint32 frmSelectOrg::ResourceTypeOfKind(const QString &kind)
{
    for (const NewResourceKind &k : kNewResources)
        if (kind == QLatin1String(k.icon))
            return k.type;
    // An icon outside the table counts as a phone, so callers test the kind with isResource first
    // where it may be something else.
    return rsPhone;
}

void frmSelectOrg::connectCommands()
{
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        // The key is copied into the command, which therefore does not hold on to the button.
        guarded(QStringLiteral("Toolbar1_ButtonClick"), [this, key = b->Key()] { Toolbar1_ButtonClick(key); });
    });
    connect(Toolbar1, &Forms::Toolbar::ButtonDropDown, this, [this](Forms::Button *b) {
        // The drop-down part of the button opens the menu at its lower left corner, while a plain
        // click goes through Toolbar1_ButtonClick to NewEmployee.
        if (b->Key() == u"NewEmployee")
            mnEmp->ShowPopupMenu(qRound(b->Left()), qRound(b->Height()));
    });
}

void frmSelectOrg::Toolbar1_ButtonClick(const QString &key)
{
    if (key == u"NewOrg" || key == u"NewSubDiv")
        NewOrganization(key == u"NewOrg" ? Org : SubDiv);
    else if (key == u"NewJobTitle")
        NewJobTitle();
    else if (key == u"NewEmployee")
        NewEmployee();
    else if (key == u"NewPhone" || key == u"NewWeb" || key == u"NewEmail")
        NewResource(key);
    else if (key == u"Property") {
        // Nothing may be selected, and other kinds of item have no resource properties; in both
        // cases the command does nothing. The item's Tag carries the Resource ID.
        Forms::ListItem *item = LvwJobs->SelectedItem();
        if (item && isResource(item->Icon()))
            frmResProp::open(ResourceTypeOfKind(item->Icon()), item->Tag().toInt());
    } else if (key == u"Rename")
        RenameSelectedItem();
    else if (key == u"Delete")
        DeleteSelectedItem();
}

// --- New items ---------------------------------------------------------------------------------

void frmSelectOrg::NewOrganization(int kind)
{
    QString icon;
    qint32 id = 0;
    QString answer = cAddressbook::CreateOrganizationRecord(*DataOrg, kind, Parent_ID, icon, id, nullptr, QString(), false);
    if (Vb::Trim(answer).isEmpty())
        return;
    // "?" stands for an object without a name. The item is searched for by an empty text in that
    // case, together with its icon.
    if (answer == u"?")
        answer.clear();
    // The list is filled again before the search, since the new item is not in it until then.
    FillOrganizationLevel();
    Lvwscroll::instance().FindListitem(LvwJobs, icon, answer);
}

void frmSelectOrg::NewJobTitle()
{
    // Trimmed before the comparison, so " ? " also means a nameless job title. Accepting the
    // default creates one; an empty answer creates nothing.
    QString answer = Vb::Trim(Lomdex::InputBox(QStringLiteral("Введите имя должности"),
                                               QStringLiteral("Создание новой должности"), QStringLiteral("?")));
    if (answer.isEmpty())
        return;
    if (answer == u"?")
        answer.clear();
    Dao::Recordset &rs = DataJobTitles->recordset();
    settle(rs);
    rs.AddNew();
    // For a nameless job title the field is not assigned at all, so the row keeps the field's
    // default instead of an empty string.
    if (!answer.isEmpty())
        rs.setValue(QStringLiteral("JobTitle"), answer);
    rs.setValue(QStringLiteral("Organization ID"), Parent_ID);
    rs.Update();
    DataJobTitles->Refresh();
    FillOrganizationLevel();
    Lvwscroll::instance().FindListitem(LvwJobs, QStringLiteral("JobTitle"), answer);
}

void frmSelectOrg::NewEmployee()
{
    setCursor(Qt::WaitCursor);
    qint32 person = 0;
    try {
        person = cAddressbook::AddPersonDialog(QString(), false);
    } catch (...) {
        // The wait cursor is taken back on failure as well, or it would stay over the window after
        // the exception has left.
        unsetCursor();
        throw;
    }
    unsetCursor();
    AddEmployeeToJobTitle(person);
}

void frmSelectOrg::NewResource(const QString &key)
{
    const NewResourceKind *kind = nullptr;
    for (const NewResourceKind &k : kNewResources)
        if (key == QLatin1String(k.key))
            kind = &k;
    if (!kind)
        return;
    qint32 ownerType = 0;
    // Fixed before the box is shown, so the resource goes to the owner that was on view when the
    // command started.
    const qint32 owner = currentOwner(&ownerType);
    const QString answer =
        Vb::Trim(Lomdex::InputBox(QString::fromUtf8(kind->prompt), QString::fromUtf8(kind->title)));
    // A link to owner 0 would belong to nothing.
    if (answer.isEmpty() || owner == 0)
        return;
    AddResource(answer, kind->type, owner, ownerType);
    // The rows are written, the control is re-read and the level is refilled, in that order; only
    // then can the new item be found by its icon and text.
    DataResourcesJ->Refresh();
    RefreshListLevel();
    Lvwscroll::instance().FindListitem(LvwJobs, QLatin1String(kind->icon), answer);
}

qint32 frmSelectOrg::AddResource(const QString &text, qint32 type, qint32 owner, qint32 ownerType)
{
    Dao::Recordset &rs = DataResources->recordset();
    settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("ResourceString"), text);
    rs.setValue(QStringLiteral("ResourceType"), type);
    // The number is assigned by the database and is read while the new row is still being edited.
    // After Update, DAO goes back to the row that was current before AddNew, so reading it later
    // would give another row's number.
    const qint32 id = NullConv::NullConvLng(rs.value(QStringLiteral("Resource ID")));
    rs.Update();
    DataResources->Refresh();
    // The link comes second because it needs the new Resource ID. The pair of Owner ID and
    // OwnerType identifies the owner: the same number can occur as an organisation, a job title
    // and an employee.
    Dao::Recordset &link = DataResourcesOwners->recordset();
    settle(link);
    link.AddNew();
    link.setValue(QStringLiteral("Resource ID"), id);
    link.setValue(QStringLiteral("Owner ID"), owner);
    link.setValue(QStringLiteral("OwnerType"), ownerType);
    link.Update();
    DataResourcesOwners->Refresh();
    return id;
}

// --- Rename ------------------------------------------------------------------------------------

void frmSelectOrg::RenameSelectedItem()
{
    // The "DirUp" item leads one level up and stands for no row, so it can't be renamed.
    Forms::ListItem *item = LvwJobs->ListItems().Count() > 0 ? LvwJobs->SelectedItem() : nullptr;
    if (!item || item->Icon() == u"DirUp")
        return;
    const QString kind = item->Icon();
    if (kind == u"Org" || kind == u"SubDiv") {
        item->setText(RenameSelectedObject(*DataOrg, QStringLiteral("Organization ID"), QStringLiteral("Organization")));
    } else if (kind == u"JobTitle") {
        item->setText(RenameSelectedObject(*DataJobTitles, QStringLiteral("Job ID"), QStringLiteral("JobTitle")));
    } else if (isResource(kind)) {
        item->setText(RenameSelectedResource(0));
        // The new text was written through DataResources; these two controls have rows of their
        // own and are re-read to pick it up.
        DataResourcesJ->Refresh();
        DataResourcesR->Refresh();
    } else if (kind == u"Person") {
        item->setText(RenameSelectedPerson(*DataEmpJ, LvwJobs));
        DataEmpJ->Refresh();
        DataEmpR->Refresh();
    }
}

// The item's Tag is the key: Tag 15 with keyField "Job ID" searches for "[Job ID]=15". If the row
// is gone, the shown text comes back unchanged. A nameless item is offered as "?", and answering
// "?" stores Null again.
QString frmSelectOrg::RenameSelectedObject(Dao::DataControl &data, const QString &keyField, const QString &nameField)
{
    Forms::ListItem *item = LvwJobs->SelectedItem();
    if (!item)
        return {};
    const QString shown = item->Text().isEmpty() ? QStringLiteral("?") : item->Text();
    if (!AbWindow::findRow(data, u'[' + keyField + QStringLiteral("]=") + n(item->Tag().toInt())))
        return shown;
    return renameCurrent(data, nameField, shown, true);
}

QString frmSelectOrg::RenameSelectedResource(int list)
{
    // 0 and 1 are the two lists; any other number gives an empty text and changes nothing.
    if (list != 0 && list != 1)
        return {};
    Forms::ListItem *item = (list == 0 ? LvwJobs : LvwRooms)->SelectedItem();
    if (!item)
        return {};
    const QString shown = item->Text();
    if (!AbWindow::findRow(*DataResources, idIs("Resource ID", item->Tag().toInt()) + QStringLiteral(" and [ResourceType]=")
                                     + n(ResourceTypeOfKind(item->Icon()))))
        return shown;
    // "?" is a text like any other here.
    return renameCurrent(*DataResources, QStringLiteral("ResourceString"), shown, false);
}

QString frmSelectOrg::RenameSelectedPerson(Dao::DataControl &employees, Forms::ListView *list)
{
    Forms::ListItem *item = list->SelectedItem();
    if (!item)
        return {};
    const QString shown = item->Text();
    if (!AbWindow::findRow(employees, idIs("Employee ID", item->Tag().toInt())))
        return shown;
    // The item's Tag is an Employee ID, but the name belongs to the person, so the search takes
    // two steps: from the position to its Personal ID, then to that row of DataPersonal. The new
    // FullName therefore applies to every position the person holds. A position with no person (0)
    // is left as it is.
    const qint32 person = lng(employees, "PersonalData.Personal ID");
    if (person == 0 || !AbWindow::findRow(*DataPersonal, idIs("Personal ID", person)))
        return shown;
    return renameCurrent(*DataPersonal, QStringLiteral("FullName"), shown, false);
}

// --- Delete ------------------------------------------------------------------------------------

void frmSelectOrg::DeleteSelectedItem()
{
    Forms::ListItem *item = LvwJobs->ListItems().Count() > 0 ? LvwJobs->SelectedItem() : nullptr;
    if (!item || item->Icon() == u"DirUp")
        return;
    const QString kind = item->Icon();
    const qint32 id = item->Tag().toInt();
    bool removed = false;
    if (kind == u"Org" || kind == u"SubDiv") {
        removed = DeleteOrganization(id);
    } else if (kind == u"JobTitle") {
        removed = DeleteJobTitle(id);
    } else if (kind == u"Person") {
        removed = DeleteEmployee(id);
    } else if (isResource(kind)) {
        qint32 ownerType = 0;
        const qint32 owner = currentOwner(&ownerType);
        // Removes the resource from the owner on view, identified by number and type; a result
        // above 0 counts as removed.
        removed = DeleteResourceLink(*DataResources, *DataResourcesOwners, id, owner, ownerType) > 0;
        DataResourcesJ->Refresh();
    }
    // The list is not filled again, so the item is taken out by hand, and only when the delete
    // reported success.
    if (removed)
        LvwJobs->ListItems().Remove(item->Index());
}

// Works from the outside in and removes the organisation's own row last. For organisation 5 with
// subdivisions 6 and 7 the order is: links and job titles of 5, everything of 6, everything of 7,
// then row 5. In the recursive calls DataOrg is bound to the subdivisions of the calling level,
// and the child's row is looked up there.
bool frmSelectOrg::DeleteOrganization(qint32 organisationId)
{
    // The row is looked up, re-read, before anything goes: an organisation deleted meanwhile
    // keeps what is left below it.
    DataOrg->Refresh();
    if (!AbWindow::findRow(*DataOrg, idIs("Organization ID", organisationId))) {
        warn("Организация или подразделение не найдены в базе!");
        return false;
    }
    // A damaged tree whose parents loop: the row met again is left to the outer call.
    if (m_orgWalk.contains(organisationId))
        return true;
    // If 5 has the child 6 and 6 has the child 5, the inner call for 5 finds it in the walk and
    // returns true, 6 is deleted, and the outer call then deletes 5.
    m_orgWalk.append(organisationId);
    // Takes the number off the walk on every way out, exceptions included. A number left behind
    // would make a later delete of that organisation return true without deleting it.
    struct Leave {
        QList<qint32> &walk;
        ~Leave() { walk.removeLast(); }
    } leave{m_orgWalk};

    DeleteResourceLinksOfOwner(organisationId, oOrganization_ID, *DataResources, *DataResourcesOwners);
    withSource(*DataJobTitles, JobTitlesOfOrganizationSql(organisationId), [this] {
        // Each delete re-reads the control, so the walk takes the first row anew instead of moving
        // on. The count taken at the start limits it: with 3 job titles there are at most 3
        // rounds, even if a row stays.
        for (qint64 left = rowCount(*DataJobTitles); left > 0 && AbWindow::anyRow(*DataJobTitles); --left) {
            DataJobTitles->recordset().MoveFirst();
            DeleteCurrentJobTitle();
        }
    });
    bool complete = true;
    withSource(*DataOrg, ChildOrganizationsSql(organisationId), [&] {
        // The numbers are collected before any child is deleted, because the recursive call
        // re-reads and rebinds DataOrg and would upset a walk over its recordset.
        QList<qint32> ids;
        Dao::Recordset &rs = DataOrg->recordset();
        if (AbWindow::anyRow(*DataOrg))
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
                ids << NullConv::NullConvLng(rs.value(QStringLiteral("Organization ID")));
        for (qint32 child : ids)
            if (!(complete = DeleteOrganization(child)))
                return;
    });
    // The row stays while a subdivision remains below it; otherwise that subdivision would point
    // to a parent that no longer exists.
    if (!complete)
        return false;
    // withSource has re-read DataOrg, so the row found at the start is no longer reliably the
    // current one.
    if (!AbWindow::findRow(*DataOrg, idIs("Organization ID", organisationId))) {
        warn("Организация или подразделение не найдены в базе!");
        return false;
    }
    deleteCurrent(*DataOrg);
    return true;
}

bool frmSelectOrg::DeleteJobTitle(qint32 jobId)
{
    // Re-read first, so that a job title deleted meanwhile is reported instead of being searched
    // for among old rows. The search also puts the control on the row that DeleteCurrentJobTitle
    // expects.
    DataJobTitles->Refresh();
    if (!AbWindow::findRow(*DataJobTitles, idIs("Job ID", jobId))) {
        warn("Должность не найдена в базе!");
        return false;
    }
    return DeleteCurrentJobTitle();
}

bool frmSelectOrg::DeleteCurrentJobTitle()
{
    // DataJobTitles must stand on the job title to delete. Its number is kept because the steps
    // below identify everything by it. DeleteOrganization calls this with the control bound to one
    // organisation's job titles, DeleteJobTitle with its usual source.
    const qint32 job = lng(*DataJobTitles, "Job ID");
    DeleteResourceLinksOfOwner(job, oJob_ID, *DataResources, *DataResourcesOwners);
    withSource(*DataEmp, employeesOfJobSql(job), [this] {
        // The count bounds the walk: a row that would not go is not tried for ever.
        for (qint64 left = rowCount(*DataEmp); left > 0 && AbWindow::anyRow(*DataEmp); --left) {
            // An error with one position is shown and the walk goes on with its next round. Other
            // exceptions pass through withSource, which restores the source of DataEmp first.
            try {
                DataEmp->recordset().MoveFirst();
                DeleteCurrentEmployee();
            } catch (const Vb::VbError &e) {
                NullConv::msgError(e, QStringLiteral("Lomdex.dll\\frmSelectOrg.DeleteCurrentJobTitle"));
            }
        }
    });
    DataEmpJ->Refresh();
    DataEmpR->Refresh();
    // The job title's row again: the walks above may have moved the control.
    if (AbWindow::findRow(*DataJobTitles, idIs("Job ID", job)))
        deleteCurrent(*DataJobTitles);
    return true;
}

bool frmSelectOrg::DeleteEmployee(qint32 employeeId)
{
    bool done = false;
    // Limited to the positions of Job_ID, so that job title must be the one entered. No positions
    // at all gives false without a message; a missing one among others gives the warning.
    withSource(*DataEmp, employeesOfJobSql(Job_ID), [&] {
        if (!AbWindow::anyRow(*DataEmp))
            return;
        if (!AbWindow::findRow(*DataEmp, idIs("Employee ID", employeeId))) {
            warn("Работник не найден в базе!");
            return;
        }
        // Has to run inside the walk, as it deletes the current row of DataEmp, which is bound to
        // these positions only here.
        done = DeleteCurrentEmployee();
        DataEmpJ->Refresh();
        DataEmpR->Refresh();
    });
    return done;
}

bool frmSelectOrg::DeleteCurrentEmployee()
{
    // DataEmp must stand on a row; without one nothing is deleted and the answer is false. The
    // links and the Employees row go, while the person's own record is not touched.
    Dao::Recordset &rs = DataEmp->recordset();
    if (!AbWindow::anyRow(*DataEmp) || rs.eof() || rs.bof())
        return false;
    const qint32 employee = lng(*DataEmp, "Employee ID");
    DeleteResourceLinksOfOwner(employee, oEmployees_ID, *DataResources, *DataResourcesOwners);
    // The position itself, found again by its own number.
    if (!AbWindow::findRow(*DataEmp, idIs("Employee ID", employee)))
        return false;
    deleteCurrent(*DataEmp);
    return true;
}
