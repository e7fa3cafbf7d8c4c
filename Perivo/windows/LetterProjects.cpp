/*
 * Fills the project and pack lists of a letter and runs the toolbar beside each. A click reaches a
 * handler by the button's key, and the writing mode then decides the path: LinkRows edits the
 * recordset of DataPrj and refills through showLetter, RewriteRows passes the project list to
 * Perivo, and InWindow changes the list alone and emits listsChanged if it differs afterwards.
 * DataPrj is shared between showing and commanding: showLetter sets its database and record
 * source, so it has to run for a letter before a LinkRows command reopens the data with Refresh.
 */
#include "Perivo/windows/LetterProjects.h"

#include "Glimra/MakeGlimra.h"
#include "Perivo/Perivo.h"
#include "Perivo/windows/FormsPackList.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cQuenta.h"

#include <QTabBar>
#include <QWidget>

namespace PerivoWindows {

namespace {

// The texts are UTF-8. The key is what the click handlers compare and what Buttons().Item() looks
// up, so renaming one here means renaming it there; image names a picture of the shared image
// list.
struct ButtonSpec {
    const char *key;
    const char *tip;
    const char *image;
};

Forms::ListView *makeList(QWidget *page, Forms::ImageList *images, const QString &name)
{
    auto *list = new Forms::ListView(page, name);
    list->setView(Forms::ListView::lvwReport);
    list->setHideColumnHeaders(true);
    list->setFullRowSelect(true);
    // The selection stays visible when the focus leaves the list, so the user still sees which
    // item a toolbar button will act on.
    list->setHideSelection(false);
    list->setIcons(images);
    list->setSmallIcons(images);
    // The report view shows its items in columns, so the list needs this one even though its
    // header is hidden.
    list->ColumnHeaders().Add();
    return list;
}

Forms::Toolbar *makeBar(QWidget *page, Forms::ImageList *images, const QString &name, std::initializer_list<ButtonSpec> buttons)
{
    auto *bar = new Forms::Toolbar(page, name);
    bar->setImageList(images);
    for (const ButtonSpec &b : buttons)
        bar->Buttons().Add(0, QString::fromUtf8(b.key), {}, Forms::Button::tbrDefault, QString::fromUtf8(b.image))
            ->setToolTipText(QString::fromUtf8(b.tip));
    return bar;
}

// A tab's page: the list at the left, a vertical toolbar beside it (the window's resize keeps the
// toolbar at the right edge, placeBeside).
void buildSidePage(QWidget *page, Forms::ImageList *images, const QString &listName, const QString &barName,
                   std::initializer_list<ButtonSpec> buttons, Forms::ListView *&list, Forms::Toolbar *&bar)
{
    // list and bar are references to the caller's pointers, so these assignments set the class's
    // own members.
    list = makeList(page, images, listName);
    // Starting places in twips: the list ends at 30 + 5775 = 5805 and the toolbar begins at 5940,
    // a gap of 135 until placeBeside computes both anew.
    list->Move(30, 30, 5775, 3015);
    bar = makeBar(page, images, barName, buttons);
    bar->setOrientation(Qt::Vertical);
    bar->Move(5940, 60, 375, 990);
}

// The items of a list as text and picture, to tell whether a command changed it.
QStringList itemsOf(Forms::ListView &list)
{
    // The tag is part of each line because two packs may share a name and picture and differ only
    // in the key kept there.
    QStringList out;
    for (const Forms::ListItem *item : list.ListItems())
        out << item->Text() + u'|' + item->Icon() + u'|' + item->Tag().toString();
    return out;
}

} // namespace

// The order matters: the image list must exist with its pictures before the pages are built on it,
// and the FormsPackList wrappers dereference list pointers that buildSidePage sets.
LetterProjects::LetterProjects(Perivo &perivo, QWidget *prjPage, QWidget *packPage, QObject *parent, Writing writing)
    : QObject(parent), m_perivo(perivo), m_prjPage(prjPage), m_packPage(packPage), m_writing(writing)
{
    ImlPrj = new Forms::ImageList(QStringLiteral("ImlPrj"), this);
    PerivoWindows::addProjectListPictures(*ImlPrj);
    buildSidePage(m_prjPage, ImlPrj, QStringLiteral("LvwPrj"), QStringLiteral("tbPrj"),
          {{"Add", "Добавить проект", "Add"}, {"Del", "Удалить проект", "Del"},
           {"InsArcPrj", "Отправить в Архив", "ArcProjects"}},
          LvwPrj, tbPrj);
    buildSidePage(m_packPage, ImlPrj, QStringLiteral("LvwPacks"), QStringLiteral("tbPacks"),
          {{"Add", "Добавить в Пачку", "Add"}, {"Del", "Удалить из Пачки", "Del"}, {"Prop", "Свойства Пачки", "Prop"}},
          LvwPacks, tbPacks);
    m_prjList = std::make_unique<PerivoWindows::FormsPackList>(*LvwPrj);
    m_packList = std::make_unique<PerivoWindows::FormsPackList>(*LvwPacks);
    DataPrj.setConnect(QStringLiteral("Access"));
    DataPrj.setRecordSource(QStringLiteral("Projects"));
    connect(LvwPrj, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *) { LvwPrj_ItemClick(); });
    connect(tbPrj, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { tbPrj_ButtonClick(b->Key()); });
    connect(tbPacks, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { tbPacks_ButtonClick(b->Key()); });
}

// Defined here because the header only declares FormsPackList, and unique_ptr needs the complete
// type to delete it.
LetterProjects::~LetterProjects() = default;

// Either function may be empty; "Add" tests each one before calling it.
void LetterProjects::setProjectSource(std::function<QString()> projectPath, std::function<bool()> archiveRoot)
{
    m_projectPath = std::move(projectPath);
    m_archiveRoot = std::move(archiveRoot);
}

// Remembers the letter as the one commands fall back on when no letter source is set, then
// rebuilds both lists from the database. A key of 0 stops after emptying them.
void LetterProjects::showLetter(qint32 letterKey)
{
    m_key = letterKey;
    // Back to the archive picture first, since a letter without projects has no selection to
    // choose one.
    tbPrj->Buttons().Item(QStringLiteral("InsArcPrj"))->setImage(QStringLiteral("ArcProjects"));
    LvwPrj->ListItems().Clear();
    LvwPacks->ListItems().Clear();
    if (letterKey == 0) {
        DataPrj.setRecordSource(QStringLiteral("Projects"));
        return;
    }
    DataPrj.setDatabaseName(m_perivo.GetDatabaseName());
    DataPrj.setRecordSource(m_perivo.GetDataPrjRS(letterKey, objLetter));
    DataPrj.Refresh();
    Dao::Recordset &rs = DataPrj.recordset();
    // eof and bof together mean that there are no rows; MoveFirst would raise an error on such a
    // recordset.
    if (!(rs.eof() && rs.bof())) {
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            const QString icon = m_perivo.NullConvBool(rs.value(QStringLiteral("InsArcPrj"))) ? QStringLiteral("ArcProjects")
                                                                                               : QStringLiteral("Projects");
            const QString project = m_perivo.NullConvStr(rs.value(QStringLiteral("Project")));
            // Where the list is written back whole, a link without a path is not listed (the
            // next rewrite drops it).
            if (project.isEmpty() && m_writing != LinkRows)
                continue;
            // Positions count from 1, so count() + 1 appends and keeps the order of the rows.
            m_prjList->insert(m_prjList->count() + 1, project, icon);
        }
        m_prjList->fitFirstColumn();
        // As a list view fills: its first item stands selected, so that the toolbar acts on it.
        if (!LvwPrj->SelectedItem() && LvwPrj->ListItems().Count() > 0)
            LvwPrj->setSelectedItem(LvwPrj->ListItems().Item(1));
        LvwPrj_ItemClick();
    }
    // The database stays closed while the letter is only on view; a command opens it again.
    DataPrj.close();
    // The packs do not come from DataPrj, so it may already be closed here.
    m_perivo.NavigatePacksByLetter(letterKey, *m_packList);
}

// Works in twips from the right edge inwards. With a width of 6600 and a toolbar 375 wide, the
// toolbar goes to 6600 - 375 - 60 = 6165 and a list starting at 30 gets 6165 - 30 - 30 = 6105. A
// result that is not positive is skipped, so a very small window leaves that measure as it was.
void LetterProjects::placeBeside(Forms::SSTab &tabs)
{
    // The page is lower than the tab control by its tab strip, whose height Qt gives in pixels.
    const double width = tabs.Width(), height = tabs.Height() - Forms::Twips::fromPixelsY(tabs.tabBar()->height());
    for (const auto &[list, bar] : {std::pair{LvwPrj, tbPrj}, std::pair{LvwPacks, tbPacks}}) {
        if (const double left = width - bar->Width() - 60; left > 0)
            bar->setLeft(left);
        // Reads the toolbar's left edge after it has been moved; the other way round, the list
        // would be fitted to the old place.
        if (const double w = bar->Left() - 30 - list->Left(); w > 0)
            list->setWidth(w);
        if (const double h = height - list->Top() - 90; h > 0)
            list->setHeight(h);
    }
}

void LetterProjects::applyLook()
{
    MakeGlimra &g = MakeGlimra::instance();
    for (QWidget *bar : {static_cast<QWidget *>(tbPrj), static_cast<QWidget *>(tbPacks)})
        g.MakeXPToolbar(bar);
    for (QWidget *list : {static_cast<QWidget *>(LvwPrj), static_cast<QWidget *>(LvwPacks)})
        g.MakeXPListview(list);
}

// Chooses the button's picture and tooltip from the icon of the selected item. Without a
// selection, or when Perivo returns false, the button keeps what it had.
void LetterProjects::LvwPrj_ItemClick()
{
    const Forms::ListItem *item = LvwPrj->SelectedItem();
    if (!item)
        return;
    QString image, tip;
    Forms::Button *b = tbPrj->Buttons().Item(QStringLiteral("InsArcPrj"));
    if (Perivo::ProjectListItemClick(item->Icon(), image, tip)) {
        b->setImage(image);
        b->setToolTipText(tip);
    }
    tbPrj->update();
}

// Needs DataPrj open, so callers refresh it first. On true the recordset stands on the link's row,
// which the following Delete or ArcPrjOp then works on; on false the user has already been told.
bool LetterProjects::findSelectedLink()
{
    const Forms::ListItem *item = LvwPrj->SelectedItem();
    // Error 91 is Visual Basic's "object variable not set"; the click handler catches it and shows
    // the error box.
    if (!item)
        Vb::raise(91);
    Dao::Recordset &rs = DataPrj.recordset();
    if (!(rs.eof() && rs.bof())) {
        rs.MoveFirst();
        // The path alone is not enough, since the same path can be linked in both trees. The
        // item's icon tells which one is meant.
        rs.FindFirst(QStringLiteral("Project=") + JetSql::quote(item->Text()) + QStringLiteral(" and InsArcPrj=")
                     + m_perivo.strBoolean(item->Icon() == u"ArcProjects"));
        if (!rs.NoMatch())
            return true;
    }
    // The mail client's letter view says it under the program's title, the library's windows
    // under the library's.
    Boxes::MsgBox(QStringLiteral("Ошибка! Не найден путь ") + item->Text(), Boxes::vbOKOnly,
                  m_writing == LinkRows ? QString() : QStringLiteral("Perivo"));
    return false;
}

namespace {

// "Del", "InsArcPrj" and "Prop" work on the selected item: with none they do nothing.
bool wantsSelection(const QString &key, const Forms::ListView *list)
{
    // "Add" is absent here because it needs no selected item.
    return (key == u"Del" || key == u"InsArcPrj" || key == u"Prop") && !list->SelectedItem();
}

} // namespace

// The composer's mode is handled before the letter is asked for, because its commands need no
// letter key. The other two modes stop at key 0.
void LetterProjects::tbPrj_ButtonClick(const QString &key)
{
    const bool idle = wantsSelection(key, LvwPrj);
    if (m_writing == InWindow)
        return idle ? void() : inWindowProjectCommand(key);
    const qint32 letter = commandLetter();
    if (letter == 0)
        return;
    // An idle command still goes on, with an empty key, because this mode rewrites the rows after
    // every click.
    if (m_writing == RewriteRows)
        return rewriteProjectRows(idle ? QString() : key, letter);
    if (idle)
        return;
    // Closes DataPrj on every way out, including the early returns and a caught error, so the
    // database does not stay open after a command.
    struct Closer {
        Dao::DataControl &data;
        ~Closer() { data.close(); }
    } closer{DataPrj};
    try {
        // showLetter left the data closed, so it is opened again here and also shows the current
        // rows.
        DataPrj.Refresh();
        if (key == u"Add") {
            cQuenta &q = cQuenta::instance();
            q.setAppPath(m_perivo.AppPath());
            // This answer counts only together with m_projectPath; without that function both the
            // tree and the path are worked out below from the shell's current project.
            bool archive = m_archiveRoot && m_archiveRoot();
            QString path = m_projectPath ? m_projectPath() : QString();
            if (!m_projectPath) {
                // Without a main window: the shell's current project.
                const QString current = q.GetCurrentProjectFolder();
                archive = !current.isEmpty() && q.IsInsArcPrjbyPath(current);
                QString root = archive ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
                path = current.isEmpty() ? QString() : q.Rel_Path(current, q.Dir_parent(root));
            }
            OpenFolderDlg dlg;
            dlg.AppPath = m_perivo.AppPath();
            dlg.Root = archive ? q.GetArchiveProjectsRoot() : q.GetProjectsRoot();
            dlg.Path = path;
            dlg.Show();
            if (dlg.Cancel)
                return;
            AddProjectLink(dlg.Path, archive, letter, objLetter, DataPrj.recordset());
            DataPrj.Refresh();
        } else if (key == u"Del") {
            // findSelectedLink is not reached for an empty list, so no message appears then.
            if (LvwPrj->ListItems().Count() == 0 || !findSelectedLink())
                return;
            DataPrj.recordset().Delete();
            DataPrj.Refresh();
        } else if (key == u"InsArcPrj") {
            if (LvwPrj->ListItems().Count() == 0 || !findSelectedLink())
                return;
            m_perivo.ArcPrjOp(DataPrj, QStringLiteral("Project"));
            LvwPrj_ItemClick();
        } else {
            return;
        }
        // Refills everything from the database, so that lists and button show what was really
        // stored. An unknown key has returned before this point.
        showLetter(letter);
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmText.tbPrj_ButtonClick"));
    }
}

// Unlike project commands, an idle one ends here in every mode, since packs are not rewritten as a
// whole. LinkRows and RewriteRows share the same path through Perivo.
void LetterProjects::tbPacks_ButtonClick(const QString &key)
{
    if (wantsSelection(key, LvwPacks))
        return;
    if (m_writing == InWindow)
        return inWindowPackCommand(key);
    const qint32 letter = commandLetter();
    if (letter == 0)
        return;
    try {
        m_perivo.tbPacks_ButtonClick(key, *m_packList, letter);
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmText.tbPacks_ButtonClick"));
    }
}

// An empty key stands for no command: the list stays as it is, but the letter's rows are still
// rewritten from it.
void LetterProjects::rewriteProjectRows(const QString &key, qint32 letter)
{
    // The list changes first; the letter's rows then become the list, also when the command
    // changed nothing (a cancelled choice), so that rows the list does not show are dropped.
    try {
        m_perivo.tbPrj_ButtonClick(key, *m_prjList, letter);
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmLetter2.tbPrj_ButtonClick"));
    }
    // Placed after the catch, so the button matches the selection even when the command failed.
    LvwPrj_ItemClick();
}

// Compares the list before and after rather than trusting the key, so a cancelled choice raises no
// signal. Moving a link between the trees may change only its icon, which itemsOf includes.
void LetterProjects::inWindowProjectCommand(const QString &key)
{
    const QStringList before = itemsOf(*LvwPrj);
    try {
        m_perivo.ProjectListButtonClick(key, *m_prjList);
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmLetter.tbPrj_ButtonClick"));
    }
    LvwPrj_ItemClick();
    if (itemsOf(*LvwPrj) != before)
        emit listsChanged();
}

void LetterProjects::inWindowPackCommand(const QString &key)
{
    const QStringList before = itemsOf(*LvwPacks);
    try {
        if (key == u"Add") {
            qint32 chosen = 0;
            QString name;
            // Every pack is offered, whatever project the letter was opened for.
            if (m_perivo.SelectPack2(chosen, QString(), false, int(Allmsg), true, {}, &name)) {
                m_packList->insert(1, name, QStringLiteral("Pack"));
                m_packList->setTag(1, chosen);
            }
        } else if (key == u"Del") {
            // Positions count from 1, so anything lower means that nothing is selected.
            if (const int i = m_packList->selected(); i >= 1)
                m_packList->remove(i);
        } else if (key == u"Prop") {
            // Passes m_key rather than commandLetter(), so the letter source is not asked here;
            // the key is 0 when no letter has been shown.
            if (m_packList->count() > 0)
                m_perivo.tbPacks_ButtonClick(key, *m_packList, m_key);
        }
        m_packList->fitFirstColumn();
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmLetter.tbPacks_ButtonClick"));
    }
    // Also reached after an error, so a change made before it is still announced.
    if (itemsOf(*LvwPacks) != before)
        emit listsChanged();
}

void LetterProjects::AddProjectLink(const QString &project, bool InsArcPrj, qint32 objId, int objType, Dao::Recordset &rs)
{
    // The class name in front selects Perivo's function; without it this method would call itself.
    Perivo::AddProjectLink(project, InsArcPrj, objId, objType, rs);
}

} // namespace PerivoWindows
