/*
 * Lets the user choose a folder in a tree and hands the choice back as a map. The constructor
 * makes the controls, gives the tree, path box and comments to the FolderBrowser base with a
 * Profile of settings and callbacks, and leads keys, menus and buttons to the same few methods.
 * run copies its arguments into the fields, queues activate, shows the window modally and reads it
 * once ok or cancel has hidden it. activate does its work once per window: it picks the filter
 * buttons, fills the tree and opens Path. layout derives the positions from the window's size and
 * runs again on each resize.
 */
#include "Quenta/windows/frmBrowse.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/MultiLineText.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/PlacedControl.h"

#include <QTimer>

namespace Quenta {

namespace {

frmBrowse *g_current = nullptr;

constexpr int kEnter = 13, kDelete = 46, kF7 = 118, kF8 = 119, kF11 = 122;

using QuentaControls::make;

} // namespace

frmBrowse::frmBrowse(QWidget *owner) : FolderBrowser(QStringLiteral("frmBrowse"), owner)
{
    setCaption(QStringLiteral("Выбор папки"));
    setWidth(7515);
    setHeight(4680);
    m_images = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    m_tree = make<Forms::TreeView>(client(), QStringLiteral("TreeView1"), 0, 0, 7400, 2600);
    m_label1 = make<Forms::Label>(client(), QStringLiteral("Label1"), 60, 2700, 500, 255);
    m_label1->setCaption(QStringLiteral("Путь:"));
    // Both toolbars share this list, and their buttons name their pictures by key.
    Forms::ImageList *pictures = filterPictures(this);
    m_toolbar2 = make<Forms::Toolbar>(client(), QStringLiteral("Toolbar2"), 560, 2640, 700, 330);
    m_toolbar2->setImageList(pictures);
    m_toolbar2->Buttons()
        .Add(0, QStringLiteral("NewFolder"), {}, Forms::Button::tbrDefault, QStringLiteral("NewFolder"))
        ->setToolTipText(QStringLiteral("Новая папка (F7)"));
    m_toolbar2->Buttons()
        .Add(0, QStringLiteral("Delete"), {}, Forms::Button::tbrDefault, QStringLiteral("RecycleBin"))
        ->setToolTipText(QStringLiteral("Удалить в корзину (Del, F8)"));
    m_txtPath = make<Forms::TextBox>(client(), QStringLiteral("txtPath"), 1300, 2650, 6000, 285);
    m_lblComments = make<Forms::Label>(client(), QStringLiteral("lblComments"), 60, 3000, 1200, 255);
    m_lblComments->setCaption(QStringLiteral("Комментарии:"));
    m_txtDirinfo = make<Forms::MultiLineText>(client(), QStringLiteral("txtDirinfo"), 1300, 3000, 4600, 795);
    m_txtDirinfo->useToolTipColours();
    m_txtDirinfo->setToolTipText(QStringLiteral("Описание текущего объекта"));
    m_cmdOK = make<Forms::CommandButton>(client(), QStringLiteral("cmdOK"), 6100, 3000, 1200, 375);
    m_cmdOK->setCaption(QStringLiteral("OK"));
    m_cmdCancel = make<Forms::CommandButton>(client(), QStringLiteral("cmdCancel"), 6100, 3440, 1200, 375);
    m_cmdCancel->setCaption(QStringLiteral("Отмена"));
    m_cmdCancel->setCancel(true);
    m_lblFiltr = make<Forms::Label>(client(), QStringLiteral("lblFiltr"), 60, 3850, 1200, 255);
    m_lblFiltr->setCaption(QStringLiteral("Фильтр:"));
    m_txtTemplate = make<Forms::TextBox>(client(), QStringLiteral("txtTemplate"), 1300, 3850, 1500, 285);
    m_txtTemplate->setText(QStringLiteral("*.*"));
    m_txtTemplate->setToolTipText(QStringLiteral("Шаблон имени файлов"));
    m_toolbar1 = make<Forms::Toolbar>(client(), QStringLiteral("Toolbar1"), 2850, 3820, 3000, 330);
    m_toolbar1->setImageList(pictures);
    // Entries for the shell only get no button. Those tied to a filter field become check buttons
    // that hold a state, the rest plain push buttons. activate and run look the buttons up by
    // these same keys.
    for (const FilterButton &b : filterButtons()) {
        if (b.shellOnly)
            continue;
        m_toolbar1->Buttons()
            .Add(0, QString::fromLatin1(b.key), {}, b.field ? Forms::Button::tbrCheck : Forms::Button::tbrDefault,
                 QString::fromLatin1(b.picture))
            ->setToolTipText(QString::fromUtf8(b.tip));
    }

    // The context menu of the tree, never shown in a menu bar.
    m_mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    m_mnuPop->setVisible(false);
    m_mnuPopResize = AddMenu(QStringLiteral("mnuPopResize"), QStringLiteral("Развернуть    F11"), m_mnuPop);
    Forms::Menu *popOK = AddMenu(QStringLiteral("mnuPopOK"), QStringLiteral("OK                   Shift+Enter"), m_mnuPop);

    // Its callbacks capture this window, so they must not be called after it is gone.
    Profile profile;
    // The projects root and the archive root as the common library reads them, letter case aside.
    profile.projectTree = [this](const QString &root) { return isProjectsRoot(root, false); };
    profile.appPath = [this] { return AppPath; };
    profile.numberedNavigateError = true;
    profile.hiddenMarkFirst = true;
    profile.retryUnreadArchive = true;
    profile.rememberSavedComment = true;
    // A deleted project folder goes to the mail library with its project key.
    profile.deleted = [this](const QString &objectPath, bool folder, int shift) {
        if (!folder || !rootMoveHandlers().mailFolderDeleted)
            return;
        readRoots();
        cQuenta &q = cQuenta::instance();
        // Both sides get a closing slash, so that a folder Projects2 is not taken for a part of
        // Projects. Empty roots are ruled out first, since every text starts with an empty one.
        const QString withSlash = q.PathAndSlash(objectPath);
        const bool inArchive = !m_archiveRoot.isEmpty() && withSlash.startsWith(q.PathAndSlash(m_archiveRoot), Qt::CaseInsensitive);
        const bool inProjects = !m_projectsRoot.isEmpty() && withSlash.startsWith(q.PathAndSlash(m_projectsRoot), Qt::CaseInsensitive);
        if (!inArchive && !inProjects)
            return;
        // Where one root lies inside the other and both match, the archive wins.
        QString root = inArchive ? m_archiveRoot : m_projectsRoot;
        // The key is relative to the parent of the root and so keeps the root's own name: with
        // root D:\Work\Projects, the folder D:\Work\Projects\A gives Projects\A. Only a shift of
        // exactly 1 is passed on as 1.
        rootMoveHandlers().mailFolderDeleted(q.Rel_Path(objectPath, q.Dir_parent(root)), inArchive, shift == 1 ? 1 : 0);
    };
    // Comes after the controls are made, as it takes their pointers. The profile is moved away
    // here, so every setting has to be made above.
    bindControls({m_tree, m_images, m_txtPath, m_lblComments, m_toolbar2, m_cmdOK, CommentBox::of(m_txtDirinfo)},
                 std::move(profile));
    // Keys are seen before the focused control; set only now that every control exists.
    setKeyPreview(true);

    connect(this, &Forms::Form::Load, this, [this] {
        for (Forms::Toolbar *bar : {m_toolbar1, m_toolbar2}) {
            // Caught per toolbar, so if the first cannot be drawn the second still is.
            try {
                MakeGlimra::instance().MakeXPToolbar(bar);
            } catch (const Vb::VbError &) {
            }
        }
    });

    connect(m_mnuPopResize, &Forms::Menu::Click, this, [this] { toggleSize(); });
    // The menu item stays clickable while the OK button is disabled, so the button's state is
    // tested here; Shift+Enter does the same.
    connect(popOK, &Forms::Menu::Click, this, [this] {
        if (m_cmdOK->isEnabled())
            ok();
    });
    connect(m_tree, &Forms::TreeView::MouseUp, this, [this](int button, int shift, double x, double y) {
        // The mouse position is relative to the tree, while the menu is placed on the form, hence
        // the added offset. Only a right click without modifier keys opens it.
        if (button == 2 && shift == 0)
            PopupMenu(m_mnuPop, x + m_tree->Left(), y + m_tree->Top());
    });
    connect(m_toolbar2, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        // Every key other than NewFolder deletes, so a third button on this bar would need a test
        // of its own.
        if (b->Key() == QStringLiteral("NewFolder"))
            CreateFolderInSelected();
        else
            DeleteSelectedNode(0);
    });
    connect(m_toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { filterButtonClick(b->Key()); });
    connect(m_txtDirinfo, &Forms::MultiLineText::LostFocus, this, [this] { saveComments(); });
    connect(m_cmdOK, &Forms::CommandButton::Click, this, [this] { ok(); });
    connect(m_cmdCancel, &Forms::CommandButton::Click, this, [this] { cancel(); });
    connect(this, &Forms::Form::Activate, this, [this] { activate(); });
    connect(this, &Forms::Form::Resize, this, [this] { layout(); });
    // The form sees each key before the focused control, and setting key to 0 keeps it from going
    // further. F11 and Shift+Enter work anywhere in the window, while Delete, F8 and plain Enter
    // act only when the tree has the focus.
    connect(this, &Forms::Form::KeyDown, this, [this](int &key, int shift) {
        const bool inTree = m_tree->hasFocus();
        if (key == kF11 && shift == 0) {
            toggleSize();
        } else if (key == kEnter && shift == 1) {
            if (m_cmdOK->isEnabled())
                ok();
            // Swallowed even when OK is disabled, so the focused control does not get the Enter
            // instead.
            key = 0;
        } else if (key == kF7) {
            CreateFolderInSelected();
        } else if ((key == kDelete || key == kF8) && inTree) {
            // In the text boxes Delete edits text; only the tree deletes folders.
            DeleteSelectedNode(shift);
            key = 0;
        } else if (key == kEnter && shift == 0 && inTree) {
            TreeView1_DblClick();
            key = 0;
        }
    });
}

frmBrowse::~frmBrowse()
{
    // run clears the pointer itself after Show. This covers a window destroyed while still
    // current, as when an exception leaves run.
    if (g_current == this)
        g_current = nullptr;
}

frmBrowse *frmBrowse::current()
{
    return g_current;
}

void frmBrowse::toggleSize()
{
    FolderBrowser::toggleSize(m_mnuPopResize);
}

void frmBrowse::readRoots()
{
    cQuenta &q = cQuenta::instance();
    // Handed over first, so that the roots are looked up under this window's application path.
    q.setAppPath(AppPath);
    m_projectsRoot = q.GetProjectsRoot();
    m_archiveRoot = q.GetArchiveProjectsRoot();
}

// The exact form compares the texts as they are, so a closing slash or another letter case makes a
// difference. The loose form evens out both. The roots are read anew on each call, which also
// updates the two members.
bool frmBrowse::isProjectsRoot(const QString &root, bool exact)
{
    readRoots();
    // An empty root would otherwise equal a root that is not set.
    if (root.isEmpty())
        return false;
    if (exact)
        return root == m_projectsRoot || root == m_archiveRoot;
    cQuenta &q = cQuenta::instance();
    const QString r = q.PathAndSlash(root);
    return r.compare(q.PathAndSlash(m_projectsRoot), Qt::CaseInsensitive) == 0
           || r.compare(q.PathAndSlash(m_archiveRoot), Qt::CaseInsensitive) == 0;
}

void frmBrowse::layout()
{
    // The space needed below the tree, measured from the present positions and so before anything
    // moves. Once laid out it is 45 + 285 + 45 + 795 + 30 = 1200, and the filter row adds 285 + 45
    // to make 1530; an inner height of 4300 then leaves the tree 2770.
    const double lower = m_txtDirinfo->Top() + m_txtDirinfo->Height() - (m_tree->Top() + m_tree->Height()) + 30
                         + (ShowPanelFiltr ? m_txtTemplate->Height() + 45 : 0);
    m_lblFiltr->setVisible(ShowPanelFiltr);
    m_txtTemplate->setVisible(ShowPanelFiltr);
    m_toolbar1->setVisible(ShowPanelFiltr);
    // The lower limit keeps the height positive: in a very low window the rows below run off the
    // bottom edge instead.
    const double treeH = std::max(300.0, ScaleHeight() - lower);
    m_tree->Move(0, 0, ScaleWidth(), treeH);
    m_label1->setTop(treeH + 105);
    m_txtPath->setTop(treeH + 45);
    m_txtPath->setWidth(std::max(600.0, Width() - m_txtPath->Left() - 135));
    // The right edge of the path box is the line to which both buttons align, so its width has to
    // be set first.
    const double right = m_txtPath->Left() + m_txtPath->Width();
    m_cmdCancel->setLeft(right - m_cmdCancel->Width());
    // Cancel's width is used for both buttons, so their left edges meet.
    m_cmdOK->setLeft(right - m_cmdCancel->Width());
    m_txtDirinfo->setTop(m_txtPath->Top() + m_txtPath->Height() + 45);
    m_lblComments->setTop(m_txtDirinfo->Top());
    // Reaches to 120 before the buttons and therefore follows the move of Cancel. The filter row
    // below is measured from this width in turn.
    m_txtDirinfo->setWidth(std::max(300.0, m_cmdCancel->Left() - m_txtDirinfo->Left() - 120));
    m_txtDirinfo->setHeight(795);
    const double filterTop = m_txtDirinfo->Top() + m_txtDirinfo->Height() + 45;
    m_txtTemplate->setTop(filterTop);
    m_toolbar1->setTop(filterTop);
    // The filter row spans the comments box: the template box takes what the buttons leave.
    const double rowLeft = m_txtDirinfo->Left();
    // With a comments box of 4600 and buttons of 2400, the template box gets 4600 - 2400 - 45 =
    // 2155, but never less than 300.
    const double templateW = std::max(300.0, m_txtDirinfo->Width() - m_toolbar1->Width() - 45);
    m_txtTemplate->setLeft(rowLeft);
    m_txtTemplate->setWidth(templateW);
    m_toolbar1->setLeft(rowLeft + templateW + 45);
    m_lblFiltr->setTop(filterTop);
    m_cmdOK->setTop(m_txtDirinfo->Top());
    m_cmdCancel->setTop(m_cmdOK->Top() + m_cmdOK->Height() + 60);
    m_toolbar2->setTop(m_label1->Top() - 60);
}

void frmBrowse::activate()
{
    // Both the Activate signal and the timer in run lead here; the first to arrive does the work.
    // The flag is set before the work starts, so an activation during it returns at once.
    if (m_activated)
        return;
    m_activated = true;
    // A projects root shows the four project buttons and hides UseTemplSubfld; any other root does
    // the reverse.
    const bool projects = isProjectsRoot(Root, true);
    for (const char *k : {"Work", "Plans", "Relative", "Package"})
        m_toolbar1->Buttons().Item(QString::fromLatin1(k))->setVisible(projects);
    m_toolbar1->Buttons().Item(QStringLiteral("UseTemplSubfld"))->setVisible(!projects);
    // The band as wide as its shown buttons; the template box gets the rest (layout).
    int shown = 0;
    // Buttons are numbered from 1. Hidden ones are left out, so eight shown at 345 each make a bar
    // of 2760. layout reads this width and so has to run afterwards.
    for (int i = 1; i <= m_toolbar1->Buttons().Count(); ++i)
        if (m_toolbar1->Buttons().Item(i)->Visible())
            ++shown;
    m_toolbar1->setWidth(shown * m_toolbar1->ButtonWidth());
    RefreshFilterButtons();
    layout();
    // Called as if the user had double-clicked, to fill the tree before FindPath goes down it.
    TreeView1_DblClick();
    if (!Path.isEmpty())
        FindPath(Path);
    m_tree->SetFocus();
    // No click has taken place yet, so the handler is called by hand for the selected node.
    TreeView1_NodeClick(m_tree->SelectedItem());
}

void frmBrowse::RefreshFilterButtons()
{
    showFilter(m_toolbar1, BrowseFilter);
    m_txtTemplate->setText(BrowseFilter.Template);
}

void frmBrowse::filterButtonClick(const QString &key)
{
    // The change is made in BrowseFilter and all the buttons are then set from it, so what is
    // shown follows the filter and not the click.
    toggleFilter(BrowseFilter, key);
    RefreshFilterButtons();
}

void frmBrowse::ok()
{
    OKFlag = true;
    cFlag = false;
    // Taken from the box and not from the tree, so a typed path counts. run returns this field.
    Path = m_txtPath->Text();
    Hide();
}

void frmBrowse::cancel()
{
    cFlag = true;
    OKFlag = false;
    Hide();
}

QVariantMap frmBrowse::run(const QVariantMap &a)
{
    frmBrowse w;
    w.Root = a.value(QStringLiteral("Root")).toString();
    w.Path = a.value(QStringLiteral("Path")).toString();
    w.setCaption(a.value(QStringLiteral("Title")).toString());
    w.AppPath = a.value(QStringLiteral("AppPath")).toString();
    w.ShowFiles = a.value(QStringLiteral("ShowFiles")).toBool();
    w.ShowHidden = a.value(QStringLiteral("ShowHidden")).toBool();
    w.ShowPrinters = a.value(QStringLiteral("ShowPrinters")).toBool();
    w.ShowArchives = a.value(QStringLiteral("ShowArchives")).toBool();
    w.ShowPanelFiltr = a.value(QStringLiteral("ShowPanelFiltr")).toBool();
    w.BrowseFilter = OpenFolderDlg::filterFromMap(a.value(QStringLiteral("tbFiltr")).toMap(), panelFiltr{});
    g_current = &w;
    // A timer of 0 fires only when events are processed, which happens inside the modal Show
    // below, so the tree is filled with the window open. With the window as context, the call is
    // dropped if the window goes first.
    QTimer::singleShot(0, &w, [&w] { w.activate(); });
    w.Show(Forms::vbModal);
    g_current = nullptr;
    // Comments are normally saved when their box loses the focus; this catches an edit still open
    // at closing, after a cancel as well.
    w.saveComments();
    QVariantMap answer;
    // OKFlag is set only by ok, so a window closed in any other way reports a cancel.
    answer.insert(QStringLiteral("Cancel"), !w.OKFlag);
    if (w.OKFlag) {
        panelFiltr out;
        // The same entries are skipped as when the buttons were made, since the others have no
        // button to look up. A pressed button has Value 1.
        for (const FilterButton &b : filterButtons())
            if (b.field && !b.shellOnly)
                out.*b.field = w.m_toolbar1->Buttons().Item(QString::fromLatin1(b.key))->Value() == 1;
        out.Template = w.m_txtTemplate->Text().trimmed();
        answer.insert(QStringLiteral("tbFiltr"), OpenFolderDlg::filterToMap(out));
        answer.insert(QStringLiteral("Path"), w.Path);
    }
    Forms::Node *sel = w.m_tree->SelectedItem();
    // Given after a cancel too, and empty when the tree has no nodes or no selection.
    answer.insert(QStringLiteral("NodeName"), w.m_tree->Nodes().Count() > 0 && sel ? sel->Text() : QString());
    // Comes last, after the text of the selected node has been read.
    w.releaseTree();
    return answer;
}

} // namespace Quenta
