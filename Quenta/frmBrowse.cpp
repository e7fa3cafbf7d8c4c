/*
 * Runs a modal folder and file chooser: a tree filled one level at a time, a path box, a comment
 * box backed by the folder's dirinfo file, and filter buttons. run() copies the request into the
 * form, shows it and builds the answer once ok() or cancel() hides it. activate() fills the tree
 * and walks to the requested path; TreeView1_DblClick() opens the selected node through
 * Navigate(), and TreeView1_NodeClick() fits the boxes and buttons to the selection. A node's
 * image key doubles as its type; the tag of a folder or file holds its name on disk when the shown
 * name differs.
 */
#include "Quenta/frmBrowse.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Quenta/IconExtract.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

namespace Quenta {

namespace {

// The dialog now open in run(), handed out by current(). It points at an object on run()'s stack,
// so it must be cleared before that object goes.
frmBrowse *g_current = nullptr;

constexpr int kEnter = 13, kDelete = 46, kF7 = 118, kF8 = 119, kF11 = 122;

// Image keys that mark a node as a folder. Open and closed forms are both listed because the
// Expand and Collapse handlers swap them, and the node must still count as a folder afterwards. A
// key that is in none of the three lists and is not Relative is treated as a file.
const QStringList kFolderKinds = {QStringLiteral("CloseFold"), QStringLiteral("OpenFold"),
                                  QStringLiteral("CloseFoldHidden"), QStringLiteral("OpenFoldHidden")};
const QStringList kDriveKinds = {QStringLiteral("Disk"), QStringLiteral("CD"), QStringLiteral("Floppy")};
const QStringList kNetKinds = {QStringLiteral("Generic"), QStringLiteral("Domain"), QStringLiteral("Server"),
                               QStringLiteral("Group"), QStringLiteral("Printer"), QStringLiteral("AllNetwork")};

// The filter buttons: key, tooltip, field of panelFiltr.
struct FilterButton {
    const char *key;
    const char *image;
    const char *tip;
    // Pointer to the flag this button toggles. It is null for a plain command button, so loops
    // over the table must test it before using it.
    bool panelFiltr::*field;
};
const FilterButton kFilterButtons[] = {
    {"CloseFold", "CloseFold", "Показывать Составные", &panelFiltr::ShowFolders},
    {"Work", "Work", "Показывать Рабочие", &panelFiltr::ShowWorks},
    {"Relative", "Relative", "Показывать Родственные", &panelFiltr::ShowRelatives},
    {"Plans", "Plans", "Показывать Планы", &panelFiltr::ShowPlans},
    {"Package", "Package", "Показывать Пакеты", &panelFiltr::ShowPackages},
    {"File", "File", "Показывать файлы", &panelFiltr::ShowFiles},
    {"ShowHidden", "hidden", "Показывать скрытые папки и файлы", &panelFiltr::ShowHidden},
    {"UseTemplSubfld", "UseTemplSubfld", "Применить шаблон к файлам во вложенных каталогах",
     &panelFiltr::UseTemplateForSubfolders},
    {"ApplyFiltr", "ApplyFiltr", "Применить фильтр", nullptr},
};

template <class T>
T *make(QWidget *parent, const QString &name, double l, double t, double w, double h)
{
    auto *c = new T(parent, name, -1);
    c->Move(l, t, w, h);
    return c;
}

QString native(const QString &win)
{
    return WinPath::toNative(win);
}

bool folderExists(const QString &win)
{
    // The slash is added first, so a bare drive such as C: is tested as its root folder. An empty
    // path counts as no folder.
    return !win.isEmpty() && QFileInfo(native(cQuenta::instance().PathAndSlash(win))).isDir();
}

bool hiddenOrSystem(const QString &win)
{
    try {
        return (Files::GetAttr(win) & (Files::vbHidden | Files::vbSystem)) != 0;
    } catch (const Vb::VbError &) {
        // Attributes that cannot be read count as not hidden, so one such entry stays listed
        // instead of breaking off the whole listing.
        return false;
    }
}

// Takes the path by value because Dir_parent() changes its argument; the caller's string, often
// Root, stays as it was.
QString dirParent(QString p)
{
    return cQuenta::instance().Dir_parent(p);
}

QString titleOf(const QString &p)
{
    try {
        return cQuenta::instance().FileTitle(p);
    } catch (const Vb::VbError &) {
        // Falls back to the whole path, so the caller still has a text to show when no title can
        // be taken from it.
        return p;
    }
}

QString readComments(const QString &folder)
{
    QString text = cQuenta::instance().ReadTextFile(cQuenta::instance().PathAndSlash(folder) + QStringLiteral("dirinfo"));
    // saveComments() ends the file with one line break. Dropping exactly one here makes the text
    // survive a round trip: "abc" is written as "abc" plus CR LF and comes back as "abc".
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

} // namespace

// Builds the controls and connects the events, but reads no folders: Root, Path and the Show flags
// are set by run() after construction. The positions given here are starting values; layout()
// moves the lower controls to fit the window, though it measures from these on its first pass.
frmBrowse::frmBrowse(QWidget *owner) : Forms::Form(QStringLiteral("frmBrowse"), owner)
{
    setCaption(QStringLiteral("Выбор папки"));
    // Lets the form's KeyDown handler below see keys before the focused control does; the
    // shortcuts depend on it.
    setKeyPreview(true);
    setWidth(7515);
    setHeight(4680);
    m_images = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    struct Predefined { const char *key; const char *theme; };
    const Predefined predefined[] = {
        {"CloseFold", "folder"}, {"OpenFold", "folder-open"}, {"CloseFoldHidden", "folder"},
        {"OpenFoldHidden", "folder-open"}, {"Generic", "network-workgroup"}, {"AllNetwork", "network-workgroup"},
        {"Domain", "network-workgroup"}, {"Group", "network-workgroup"}, {"Server", "network-server"},
        {"Disk", "drive-harddisk"}, {"CD", "media-optical"}, {"Floppy", "media-floppy"},
        {"Relative", "emblem-symbolic-link"}, {"File", "text-x-generic"}, {"File?h", "text-x-generic"},
        {"Printer", "printer"}, {".zip", "package-x-generic"}, {".rar", "package-x-generic"},
        {".cab", "package-x-generic"}, {".arj", "package-x-generic"}, {"lt", "text-x-generic"}};
    for (const auto &p : predefined) {
        QImage img = IconExtract::themeIcon(QString::fromLatin1(p.theme), 16);
        // A theme may lack an icon. A transparent 16 by 16 image is stored in its place so that
        // each of these keys exists when a node or fileIconKey() asks for it.
        if (img.isNull()) {
            img = QImage(16, 16, QImage::Format_ARGB32);
            img.fill(Qt::transparent);
        }
        m_images->Add(QString::fromLatin1(p.key), Forms::Picture(QPixmap::fromImage(img)));
    }
    m_tree = make<Forms::TreeView>(client(), QStringLiteral("TreeView1"), 0, 0, 7400, 2600);
    m_tree->setImageList(m_images);
    m_label1 = make<Forms::Label>(client(), QStringLiteral("Label1"), 60, 2700, 500, 255);
    m_label1->setCaption(QStringLiteral("Путь:"));
    m_toolbar2 = make<Forms::Toolbar>(client(), QStringLiteral("Toolbar2"), 560, 2640, 700, 330);
    Forms::Button *nf = m_toolbar2->Buttons().Add(0, QStringLiteral("NewFolder"), {}, Forms::Button::tbrDefault,
                                                  QStringLiteral("NewFolder"));
    nf->setToolTipText(QStringLiteral("Новая папка (F7)"));
    Forms::Button *del = m_toolbar2->Buttons().Add(0, QStringLiteral("Delete"), {}, Forms::Button::tbrDefault,
                                                   QStringLiteral("RecycleBin"));
    del->setToolTipText(QStringLiteral("Удалить в корзину (Del, F8)"));
    m_txtPath = make<Forms::TextBox>(client(), QStringLiteral("txtPath"), 1300, 2650, 6000, 285);
    m_lblComments = make<Forms::Label>(client(), QStringLiteral("lblComments"), 60, 3000, 1200, 255);
    m_lblComments->setCaption(QStringLiteral("Комментарии:"));
    m_txtDirinfo = make<Forms::TextBox>(client(), QStringLiteral("txtDirinfo"), 1300, 3000, 4600, 795);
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
    for (const auto &b : kFilterButtons) {
        // Buttons with a flag are made as check buttons that stay pressed; the one without a flag
        // is an ordinary push button.
        Forms::Button *btn = m_toolbar1->Buttons().Add(0, QString::fromLatin1(b.key), {},
                                                       b.field ? Forms::Button::tbrCheck : Forms::Button::tbrDefault,
                                                       QString::fromLatin1(b.image));
        btn->setToolTipText(QString::fromUtf8(b.tip));
    }

    // The context menu of the tree, never shown in a menu bar.
    m_mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    m_mnuPop->setVisible(false);
    m_mnuPopResize = AddMenu(QStringLiteral("mnuPopResize"), QStringLiteral("Развернуть    F11"), m_mnuPop);
    Forms::Menu *popOK = AddMenu(QStringLiteral("mnuPopOK"), QStringLiteral("OK                   Shift+Enter"), m_mnuPop);
    connect(m_mnuPopResize, &Forms::Menu::Click, this, [this] { toggleSize(); });
    connect(popOK, &Forms::Menu::Click, this, [this] {
        if (m_cmdOK->isEnabled())
            ok();
    });
    connect(m_tree, &Forms::TreeView::MouseUp, this, [this](int button, int shift, double x, double y) {
        // The mouse position is relative to the tree, so the tree's own offset is added to get a
        // position on the form.
        if (button == 2 && shift == 0)
            PopupMenu(m_mnuPop, x + m_tree->Left(), y + m_tree->Top());
    });
    connect(m_tree, &Forms::TreeView::DblClick, this, [this] { TreeView1_DblClick(); });
    connect(m_tree, &Forms::TreeView::NodeClick, this, [this](Forms::Node *n) { TreeView1_NodeClick(n); });
    // Setting cancel refuses label editing: a name typed into the tree would change the node
    // without renaming anything on disk.
    connect(m_tree, &Forms::TreeView::BeforeLabelEdit, this, [](int &cancel) { cancel = 1; });
    // Keeps the folder icon in step with the node, hidden folders keeping their own pair of icons.
    // Drives and other kinds match neither branch and keep their image, which also keeps their
    // type.
    connect(m_tree, &Forms::TreeView::Expand, this, [](Forms::Node *n) {
        if (n->Image() == QStringLiteral("CloseFold")) {
            n->setImage(QStringLiteral("OpenFold"));
            n->setSelectedImage(QStringLiteral("OpenFold"));
        } else if (n->Image() == QStringLiteral("CloseFoldHidden")) {
            n->setImage(QStringLiteral("OpenFoldHidden"));
            n->setSelectedImage(QStringLiteral("OpenFoldHidden"));
        }
    });
    connect(m_tree, &Forms::TreeView::Collapse, this, [](Forms::Node *n) {
        if (n->Image() == QStringLiteral("OpenFold")) {
            n->setImage(QStringLiteral("CloseFold"));
            n->setSelectedImage(QStringLiteral("CloseFold"));
        } else if (n->Image() == QStringLiteral("OpenFoldHidden")) {
            n->setImage(QStringLiteral("CloseFoldHidden"));
            n->setSelectedImage(QStringLiteral("CloseFoldHidden"));
        }
    });
    connect(m_toolbar2, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        // This toolbar holds two buttons, so whatever is not NewFolder is Delete. A third button
        // would need its own branch here.
        if (b->Key() == QStringLiteral("NewFolder"))
            CreateFolderInSelected();
        else
            DeleteSelectedNode(0);
    });
    connect(m_toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { filterButtonClick(b->Key()); });
    connect(m_txtDirinfo, &Forms::TextBox::LostFocus, this, [this] { saveComments(); });
    connect(m_cmdOK, &Forms::CommandButton::Click, this, [this] { ok(); });
    connect(m_cmdCancel, &Forms::CommandButton::Click, this, [this] { cancel(); });
    connect(this, &Forms::Form::Activate, this, [this] { activate(); });
    connect(this, &Forms::Form::Resize, this, [this] { layout(); });
    // Shortcuts for the whole window. A key set to 0 is used up here and not passed on to the
    // focused control. Deleting and plain Enter work on the tree alone, so that the text boxes
    // keep their normal editing keys.
    connect(this, &Forms::Form::KeyDown, this, [this](int &key, int shift) {
        const bool inTree = m_tree->hasFocus();
        if (key == kF11 && shift == 0) {
            toggleSize();
        } else if (key == kEnter && shift == 1) {
            if (m_cmdOK->isEnabled())
                ok();
            // Used up even when OK is disabled, so Shift+Enter does not put a line break into a
            // text box.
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

void frmBrowse::toggleSize()
{
    // Switches between normal and maximized and changes the menu text to name the opposite action.
    // In another window state, such as minimized, nothing happens.
    if (WindowState() == Forms::vbNormal) {
        setWindowStateValue(Forms::vbMaximized);
        m_mnuPopResize->setCaption(QStringLiteral("Нормальный размер"));
    } else if (WindowState() == Forms::vbMaximized) {
        setWindowStateValue(Forms::vbNormal);
        m_mnuPopResize->setCaption(QStringLiteral("Развернуть"));
    }
}

frmBrowse::~frmBrowse()
{
    // run() clears the pointer on its normal way out; this covers leaving run() through an
    // exception, when the form is destroyed while still registered.
    if (g_current == this)
        g_current = nullptr;
}

frmBrowse *frmBrowse::current()
{
    return g_current;
}

void frmBrowse::readRoots()
{
    cQuenta &q = cQuenta::instance();
    // cQuenta is one shared object, so the application path of this request is set again before
    // the roots are asked for. Callers run this before relying on m_projectsRoot or m_archiveRoot.
    q.setAppPath(AppPath);
    m_projectsRoot = q.GetProjectsRoot();
    m_archiveRoot = q.GetArchiveProjectsRoot();
}

bool frmBrowse::isProjectsRoot(const QString &root, bool exact) const
{
    // The exact form compares letter for letter; the other ignores case, as Windows paths do.
    // Neither adds or removes a trailing backslash.
    if (exact)
        return root == m_projectsRoot || root == m_archiveRoot;
    return root.compare(m_projectsRoot, Qt::CaseInsensitive) == 0
           || root.compare(m_archiveRoot, Qt::CaseInsensitive) == 0;
}

void frmBrowse::layout()
{
    // Height needed below the tree, measured from where the controls stand now, so it must be
    // taken before anything moves. After one pass with the built sizes it is 45 + 285 + 45 + 795 =
    // 1170 plus 30, that is 1200; the filter row adds 285 + 45, giving 1530.
    const double lower = m_txtDirinfo->Top() + m_txtDirinfo->Height() - (m_tree->Top() + m_tree->Height()) + 30
                         + (ShowPanelFiltr ? m_txtTemplate->Height() + 45 : 0);
    m_lblFiltr->setVisible(ShowPanelFiltr);
    m_txtTemplate->setVisible(ShowPanelFiltr);
    m_toolbar1->setVisible(ShowPanelFiltr);
    // The lower limits here and below keep the tree and boxes from getting a zero or negative size
    // when the window is very small.
    const double treeH = std::max(300.0, ScaleHeight() - lower);
    m_tree->Move(0, 0, ScaleWidth(), treeH);
    m_label1->setTop(treeH + 105);
    m_txtPath->setTop(treeH + 45);
    m_txtPath->setWidth(std::max(600.0, Width() - m_txtPath->Left() - 135));
    const double right = m_txtPath->Left() + m_txtPath->Width();
    m_cmdCancel->setLeft(right - m_cmdCancel->Width());
    // Both buttons share one left edge; this relies on OK and Cancel having the same width.
    m_cmdOK->setLeft(right - m_cmdCancel->Width());
    m_txtDirinfo->setTop(m_txtPath->Top() + m_txtPath->Height() + 45);
    m_lblComments->setTop(m_txtDirinfo->Top());
    m_txtDirinfo->setWidth(std::max(300.0, m_cmdCancel->Left() - m_txtDirinfo->Left() - 120));
    m_txtDirinfo->setHeight(795);
    const double filterTop = m_txtDirinfo->Top() + m_txtDirinfo->Height() + 45;
    m_txtTemplate->setTop(filterTop);
    m_toolbar1->setTop(filterTop);
    m_lblFiltr->setTop(filterTop);
    m_cmdOK->setTop(m_txtDirinfo->Top());
    m_cmdCancel->setTop(m_cmdOK->Top() + m_cmdOK->Height() + 60);
    m_toolbar2->setTop(m_label1->Top() - 60);
}

void frmBrowse::activate()
{
    // Reached both from the Activate event and from the timer in run(), in either order. The flag
    // lets the first call do the work and stops later activations from refilling the tree and
    // moving the selection.
    if (m_activated)
        return;
    m_activated = true;
    readRoots();
    const bool projects = isProjectsRoot(Root, true);
    // These four filters concern projects, so they appear when the dialog was opened on one of the
    // two project roots; the subfolder template button appears in the opposite case.
    for (const char *k : {"Work", "Plans", "Relative", "Package"})
        m_toolbar1->Buttons().Item(QString::fromLatin1(k))->setVisible(projects);
    m_toolbar1->Buttons().Item(QStringLiteral("UseTemplSubfld"))->setVisible(!projects);
    RefreshFilterButtons();
    layout();
    try {
        // The tree is still empty here, so this call goes to fillEmptyTree(). It has to come
        // before FindPath(), which searches nodes that already exist.
        TreeView1_DblClick();
        if (!Path.isEmpty())
            FindPath(Path);
        m_tree->SetFocus();
        // Fills the path box, comment box and buttons for the node that ended up selected. With no
        // selection the call returns at once. An error in any of these steps leaves the window
        // open with what was loaded so far.
        TreeView1_NodeClick(m_tree->SelectedItem());
    } catch (const Vb::VbError &) {
    }
}

void frmBrowse::RefreshFilterButtons()
{
    // Copies the flags in BrowseFilter to the buttons. The button without a flag is skipped, since
    // there is no state to show.
    for (const auto &b : kFilterButtons)
        if (b.field)
            m_toolbar1->Buttons().Item(QString::fromLatin1(b.key))->setValue(BrowseFilter.*b.field ? 1 : 0);
    m_txtTemplate->setText(BrowseFilter.Template);
}

void frmBrowse::filterButtonClick(const QString &key)
{
    // Flips the flag in BrowseFilter first and then sets the buttons from it, so the flag decides
    // what is shown, whatever the control did to its own pressed state. A key without a flag
    // changes nothing.
    for (const auto &b : kFilterButtons)
        if (b.field && key == QLatin1String(b.key))
            BrowseFilter.*b.field = !(BrowseFilter.*b.field);
    RefreshFilterButtons();
}

// --- the tree ---------------------------------------------------------------------------------

void frmBrowse::fillEmptyTree()
{
    Forms::NodeCollection &nodes = m_tree->Nodes();
    // With no Root the top level is the list of drives, and none of them is opened yet. With a
    // Root there is a single top node, which is opened at once.
    if (Root.isEmpty()) {
        for (const Fso::Drive &d : Fso::Drives()) {
            // The key is the letter with a colon, such as C:. A letter already in the tree is
            // skipped, so a drive reported twice gives one node.
            const QString key = d.DriveLetter + u':';
            if (nodes.Find(key))
                continue;
            const QString image = d.DriveType == 1 ? QStringLiteral("Floppy")
                                  : d.DriveType == 4 ? QStringLiteral("CD")
                                                     : QStringLiteral("Disk");
            nodes.Add(nullptr, Forms::NodeCollection::tvwLast, key, key, image, image);
        }
        // No network enumeration on this platform: "Вся сеть" is never offered.
        return;
    }
    if (!folderExists(Root))
        return;
    const QString image = hiddenOrSystem(Root) ? QStringLiteral("CloseFoldHidden") : QStringLiteral("CloseFold");
    const QString parent = cQuenta::instance().Dir_parent(Root);  // also drops Root's trailing backslash
    const QString name = titleOf(Root);
    Forms::Node *root = nodes.Add(nullptr, Forms::NodeCollection::tvwLast, QStringLiteral("Root"), name, image, image);
    auto table = makeNameTable();
    const qint32 pn = table->AddPath(parent, false);
    QString newName, newExt;
    qint32 item = 0;
    // The name table may hold another display name for the root folder. The node then shows that
    // name and keeps the real one in its tag, from which GetNodeTreePath() builds paths.
    if (pn > 0 && table->FindNewName(name, QString(), pn, 1, newName, newExt, item)) {
        root->setText(newName);
        root->setTag(name);
    }
    m_tree->SetFocus();
    // Navigate() hangs the children on the selected node, so the root has to be selected before
    // the call.
    m_tree->setSelectedItem(root);
    Navigate(Root);
}

void frmBrowse::TreeView1_DblClick()
{
    setMousePointer(11);
    // Puts the normal mouse pointer back on each way out of this method, including the early
    // returns and an exception.
    struct Restore {
        frmBrowse *w;
        ~Restore() { w->setMousePointer(0); }
    } restore{this};
    // An empty tree means that nothing has been loaded yet, so the first call builds the top level
    // instead of opening a node.
    if (m_tree->Nodes().Count() == 0) {
        fillEmptyTree();
        return;
    }
    Forms::Node *node = m_tree->SelectedItem();
    // A node with children has been filled already; opening it again would gain nothing.
    if (!node || node->Children() > 0)
        return;
    const QString kind = node->Image();
    if (kDriveKinds.contains(kind)) {
        openFolderNode(node, true);
    } else if (kFolderKinds.contains(kind)) {
        openFolderNode(node, false);
    } else if (kind == QStringLiteral("Relative")) {
        // A Relative node is a link to a folder elsewhere in the same tree. Its target is put in
        // the form FindPath() expects, beginning with the root's title: title "Projects" and tag
        // "A\B" give "Projects\A\B".
        QString t = folderExists(Root) ? titleOf(Root) : QString();
        if (!node->Tag().toString().isEmpty())
            t += u'\\';
        FindPath(t + node->Tag().toString());
    }
    // Network containers and archive files open nothing on this platform.
}

void frmBrowse::openFolderNode(Forms::Node *node, bool)
{
    // Navigate() works on the selected item, so node must be that item, as it is when
    // TreeView1_DblClick() calls. The click handler is run again afterwards because some details,
    // such as a CD's label, are read only once the node has children.
    const QString p = GetNodePath(node);
    Navigate(p);
    TreeView1_NodeClick(m_tree->SelectedItem());
}

QString frmBrowse::fileIconKey(const QString &nativePath, const QString &name, bool hidden)
{
    const QString ext = cQuenta::instance().Ext_file(name).toLower();
    static const QStringList own = {QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("lnk"),
                                    QStringLiteral("pif"), QStringLiteral("ico")};
    // Files that carry their own icon (exe, com, lnk, pif, ico) and names without an extension are
    // cached by name; the rest share one icon per extension. So "report.TXT" uses ".txt" and
    // "setup.exe" uses "setup.exe". A hidden file adds "?h", which cannot clash because Windows
    // names may not contain a question mark.
    QString key = (ext.isEmpty() || !name.contains(u'.') || own.contains(ext)) ? name : u'.' + ext;
    if (hidden)
        key += QStringLiteral("?h");
    if (m_images->Exists(key))
        return key;
    QImage img;
    if (cQuenta::instance().Icon_Extract2(WinPath::fromNative(nativePath), img, IconSize::Icon16, 0, hidden)
        && !img.isNull()) {
        try {
            m_images->Add(key, Forms::Picture(QPixmap::fromImage(img)));
            return key;
        } catch (const Vb::VbError &) {
        }
    }
    // No icon could be extracted or stored. The constructor has loaded both of these keys, so the
    // caller still gets one that exists.
    return hidden ? QStringLiteral("File?h") : QStringLiteral("File");
}

void frmBrowse::Navigate(const QString &path)
{
    Forms::Node *parent = m_tree->SelectedItem();
    // Fills one level only. A node that already has children is left alone, since a second run
    // would add each of them again.
    if (!parent || !folderExists(path) || parent->Children() > 0)
        return;
    readRoots();
    cQuenta &q = cQuenta::instance();
    const QString base = q.PathAndSlash(path);
    const QDir dir(native(base));
    if (!dir.isReadable())
        return;  // permission denied: nothing listed, nothing said
    QStringList folders;
    for (const QString &n : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString name = WinPath::nameFromNative(n);
        // Hidden and system folders are left out here unless the caller asked for them; otherwise
        // they are listed with their own icon.
        if (!ShowHidden && hiddenOrSystem(base + name))
            continue;
        folders << name;
    }
    auto table = makeNameTable();
    const qint32 pn = table->AddPath(path, false);
    // With an empty name table the lookups below are skipped, and names are shown just as they are
    // on disk.
    const bool entries = table->ListCount() > 0;
    q.QuickSort(folders);
    Forms::NodeCollection &nodes = m_tree->Nodes();
    for (const QString &name : folders) {
        const QString image = hiddenOrSystem(base + name) ? QStringLiteral("CloseFoldHidden") : QStringLiteral("CloseFold");
        QString text = name, tag;
        QString nn, ne;
        qint32 item = 0;
        if (entries && table->FindNewName(name, QString(), pn, 1, nn, ne, item)) {
            text = nn;
            // The tag is set only when the shown text comes from the table. An empty tag therefore
            // means that the text itself is the name on disk, a rule that path building and
            // deletion both rely on.
            tag = name;
        }
        Forms::Node *n = nodes.Add(parent, Forms::NodeCollection::tvwChild, {}, text, image, image);
        n->setTag(tag);
    }
    // Related projects exist only under a project root. They are listed after the real folders,
    // with the link's target path in the tag.
    if (isProjectsRoot(Root, false)) {
        Relatives rel;
        rel.setAppPath(AppPath);
        rel.Read(path);
        rel.Sort();
        for (qint32 i = 1; i <= rel.ListCount(); ++i) {
            const Relative r = rel.Listitems(i);
            Forms::Node *n = nodes.Add(parent, Forms::NodeCollection::tvwChild, {}, r.Name, QStringLiteral("Relative"),
                                       QStringLiteral("Relative"));
            n->setTag(r.Path);
        }
    }
    if (ShowFiles || ShowArchives) {
        static const QStringList archives = {QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("arj"),
                                             QStringLiteral("cab")};
        QStringList files;
        for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString name = WinPath::nameFromNative(n);
            // With ShowArchives alone, just the four archive types are kept; ShowFiles lets in
            // every file.
            if (ShowFiles || archives.contains(q.Ext_file(name).toLower()))
                files << name;
        }
        q.QuickSort(files);
        for (const QString &name : files) {
            const bool hidden = hiddenOrSystem(base + name);
            // The listed name was converted to its Windows form, so it is converted back to find
            // the file on the real file system.
            const QString key = fileIconKey(dir.filePath(WinPath::nameToNative(name)), name, hidden);
            QString text = name, tag;
            if (entries) {
                // The table keeps name and extension apart, so the file name is split for the
                // lookup and joined again after it. The dot is left out when there is no
                // extension, so "readme" does not become "readme.".
                const QString part = q.file_name(name);
                const QString ext = name.contains(u'.') ? q.Ext_file(name) : QString();
                QString nn, ne;
                qint32 item = 0;
                if (table->FindNewName(part, ext, pn, 0, nn, ne, item)) {
                    text = ne.isEmpty() ? nn : nn + u'.' + ne;
                    tag = ext.isEmpty() ? part : part + u'.' + ext;
                } else {
                    text = ext.isEmpty() ? part : part + u'.' + ext;
                }
            }
            Forms::Node *n = nodes.Add(parent, Forms::NodeCollection::tvwChild, {}, text, key, key);
            n->setTag(tag);
        }
    }
    // Done last, when the children are in place, so that the node opens with its full list.
    parent->setExpanded(true);
}

QString frmBrowse::GetNodeTreePath(Forms::Node *node) const
{
    static const QStringList textKinds = {QStringLiteral("Disk"), QStringLiteral("CD"), QStringLiteral("Floppy"),
                                          QStringLiteral("Generic"), QStringLiteral("Domain"), QStringLiteral("Server"),
                                          QStringLiteral("Group"), QStringLiteral("AllNetwork"), QStringLiteral("Relative")};
    QStringList parts;
    // Climbs from the node to the top and puts each name in front, so C:, Users and Docs give
    // "C:\Users\Docs". Folders and files give their tag, the name on disk, when they have one; the
    // kinds listed above always give their text, so a link appears under its shown name and not
    // its target.
    for (Forms::Node *n = node; n; n = n->Parent()) {
        const QString tag = n->Tag().toString();
        parts.prepend(textKinds.contains(n->Image()) || tag.isEmpty() ? n->Text() : tag);
    }
    return parts.join(u'\\');
}

QString frmBrowse::GetNodePath(Forms::Node *node) const
{
    QString t = GetNodeTreePath(node);
    // Three backslashes in a row arise when a name that itself starts with two is joined to its
    // parent. Cutting after the first keeps the network path: "x\\\srv\s" becomes "\\srv\s".
    const int triple = t.indexOf(QStringLiteral("\\\\\\"));
    if (triple >= 0)
        t = t.mid(triple + 1);
    if (Root.isEmpty())
        return t;
    if (!folderExists(Root))
        return {};
    // The tree path already starts with the root folder's own name, so it is attached to the
    // root's parent. Root "D:\Work\Projects" and tree path "Projects\A" give "D:\Work\Projects\A";
    // attaching it to Root would repeat "Projects".
    if (Root.size() > 3)
        return cQuenta::instance().PathAndSlash(dirParent(Root)) + t;
    return t;
}

void frmBrowse::FindPath(const QString &path)
{
    // Network paths are not searched for, as the tree has no nodes for them.
    if (path.startsWith(QStringLiteral("\\\\")))
        return;
    const QStringList parts = path.split(u'\\');
    QString target = parts.first();
    int start = 1;
    Forms::Node *last = nullptr;
    Forms::NodeCollection &nodes = m_tree->Nodes();
    // Finds one more path part per round and opens each node on the way, because its children are
    // not in the tree before that. For "C:\Users" the targets are "C:" and then "C:\Users". It
    // stops at the first part without a match and leaves the last match selected; the empty part
    // after a trailing backslash ends it the same way.
    for (int p = 0; p < parts.size(); ++p) {
        // Read anew in each round, since opening the previous node has added more nodes.
        const int count = nodes.Count();
        Forms::Node *found = nullptr;
        for (int i = start; i <= count; ++i) {
            Forms::Node *n = nodes.Item(i);
            // Links are passed over: a link may show the same name as a real folder, and opening
            // one would call this method again.
            if (n->Image() == QStringLiteral("Relative"))
                continue;
            if (GetNodeTreePath(n).compare(target, Qt::CaseInsensitive) == 0) {
                found = n;
                break;
            }
        }
        if (!found)
            break;
        // The selection has to come first, because TreeView1_DblClick() opens the selected node.
        m_tree->setSelectedItem(found);
        if (found->Children() == 0)
            TreeView1_DblClick();
        found->setExpanded(true);
        // Children are added after their parent, so the next part is looked for from here on and
        // not from the start of the tree.
        start = found->Index();
        if (p + 1 < parts.size())
            target = cQuenta::instance().PathAndSlash(target) + parts[p + 1];
        last = found;
    }
    if (last)
        last->EnsureVisible();
}

// --- the selection ----------------------------------------------------------------------------

void frmBrowse::TreeView1_NodeClick(Forms::Node *node)
{
    if (!node)
        return;
    readRoots();
    cQuenta &q = cQuenta::instance();
    // While this is set, saveComments() does nothing. Without it, text put in the box by the code
    // could be taken for an edit and written to a folder.
    m_locked = true;
    QString p = GetNodeTreePath(node);
    const int pair = p.lastIndexOf(QStringLiteral("\\\\"));
    if (pair >= 0)
        p = p.mid(pair);
    m_txtDirinfo->setText(QString());
    Forms::Button *nf = m_toolbar2->Buttons().Item(QStringLiteral("NewFolder"));
    Forms::Button *del = m_toolbar2->Buttons().Item(QStringLiteral("Delete"));
    const QString kind = node->Image();
    QString path;
    QString label = QStringLiteral("Комментарии:");
    if (kDriveKinds.contains(kind)) {
        nf->setVisible(true);
        del->setVisible(false);
        m_toolbar2->setVisible(true);
        path = p.endsWith(u':') ? p + u'\\' : p;
        label = QStringLiteral("Метка диска:");
        const QString text = node->Text();
        // A and B are left out, so selecting a floppy drive does not touch the disk. A CD is asked
        // for its label only after it has been opened. If the label cannot be read, the box stays
        // empty.
        if (!text.isEmpty() && text.at(0).toUpper() > u'B' && (kind != QStringLiteral("CD") || node->Children() > 0)) {
            try {
                m_txtDirinfo->setText(Fso::GetDrive(text.left(2)).VolumeName);
            } catch (const Vb::VbError &) {
            }
        }
    } else if (kFolderKinds.contains(kind)) {
        nf->setVisible(true);
        del->setVisible(true);
        m_toolbar2->setVisible(true);
        const QString fp = GetNodePath(node);
        const QString withSlash = q.PathAndSlash(fp);
        // The Windows and system folders offer no Delete button. DeleteSelectedNode() makes the
        // same test again, since the keyboard does not go through the button.
        if (withSlash.compare(q.GetWindowsDirectory(), Qt::CaseInsensitive) == 0
            || withSlash.compare(q.GetSysDirectory(), Qt::CaseInsensitive) == 0)
            del->setVisible(false);
        m_txtDirinfo->setText(readComments(fp));
        // The box gets the tree path, which under a Root starts with the root's title and not with
        // a drive. That is the form in which ok() returns it and FindPath() accepts it; disk
        // access uses GetNodePath() instead.
        path = p;
        const QString r = q.PathAndSlash(Root);
        if (!Root.isEmpty()
            && (r.compare(q.PathAndSlash(m_projectsRoot), Qt::CaseInsensitive) == 0
                || r.compare(q.PathAndSlash(m_archiveRoot), Qt::CaseInsensitive) == 0))
            label = QStringLiteral("О проекте:");
    } else if (kNetKinds.contains(kind)) {
        nf->setVisible(false);
        del->setVisible(false);
        m_toolbar2->setVisible(false);
    } else if (kind == QStringLiteral("Relative")) {
        nf->setVisible(false);
        del->setVisible(false);
        m_toolbar2->setVisible(false);
        // A link shows the path of its target below the root's title, and its comment is read from
        // the target folder.
        QString name = folderExists(Root) ? titleOf(Root) : QString();
        const QString tag = node->Tag().toString();
        if (!tag.isEmpty())
            name += u'\\';
        path = name + tag;
        m_txtDirinfo->setText(readComments(q.PathAndSlash(Root) + tag));
        label = QStringLiteral("О проекте:");
    } else {
        nf->setVisible(false);
        del->setVisible(true);
        m_toolbar2->setVisible(true);
        const QString disk = node->Tag().toString().isEmpty() ? node->Text() : node->Tag().toString();
        if (q.Ext_file(disk).compare(QStringLiteral("exe"), Qt::CaseInsensitive) != 0) {
            // An exe file gets no path, so OK is disabled for it further down; other files can be
            // chosen.
            path = p;
        } else {
            // Without the archive reader no program counts as a self-extracting archive.
            m_txtDirinfo->setText(QStringLiteral("Файл не является SFX-архивом"));
        }
    }
    m_txtPath->setText(path);
    m_lblComments->setCaption(label);
    // Nodes that gave no path, such as network ones, cannot be confirmed. The keyboard and menu
    // routes to ok() test this same state.
    m_cmdOK->setEnabled(!m_txtPath->Text().isEmpty());
    // Remembers the text as loaded, so that saveComments() can tell an edit from an untouched box.
    // It must follow the last change to the box.
    ShownComment = m_txtDirinfo->Text();
    m_locked = false;
}

// --- folder operations and comments ----------------------------------------------------------

void frmBrowse::CreateFolderInSelected()
{
    Forms::Node *node = m_tree->SelectedItem();
    if (m_tree->Nodes().Count() == 0)
        return;
    // New folders can go into folders, hard disks and floppies; CDs, links and files are passed
    // over silently.
    if (node && (kFolderKinds.contains(node->Image()) || node->Image() == QStringLiteral("Disk")
                 || node->Image() == QStringLiteral("Floppy"))) {
        const QString path = GetNodePath(node);
        bool ready = true;
        // A path on a drive letter is first checked for a ready drive, so the user is told before
        // typing a name. Network paths have no letter to check. A drive that cannot be found
        // counts as not ready.
        if (!path.startsWith(QStringLiteral("\\\\"))) {
            const QString letter = path.left(1);
            try {
                ready = Fso::GetDrive(letter + u':').IsReady;
            } catch (const Vb::VbError &) {
                ready = false;
            }
            if (!ready)
                Boxes::MsgBox(QStringLiteral("Диск ") + letter + u':' + QStringLiteral(" не готов!"),
                              Boxes::vbExclamation);
        }
        if (ready) {
            const QString name = Boxes::InputBox(QStringLiteral("Введите имя папки"),
                                                 QStringLiteral("Создание нового каталога"), QString());
            // An empty answer, from Cancel or an empty box, creates nothing.
            if (name.isEmpty())
                return;
            auto table = makeNameTable();
            const qint32 pn = table->AddPath(path, false);
            QString winName;
            // Creates the folder and gives back in winName the name used on disk, which may differ
            // from the typed one. The tree changes only if this succeeds.
            if (table->CreateFolder(name, pn, winName, path)) {
                node->setExpanded(true);
                if (node->Image() == QStringLiteral("CloseFold")) {
                    node->setImage(QStringLiteral("OpenFold"));
                    node->setSelectedImage(QStringLiteral("OpenFold"));
                } else if (node->Image() == QStringLiteral("CloseFoldHidden")) {
                    node->setImage(QStringLiteral("OpenFoldHidden"));
                    node->setSelectedImage(QStringLiteral("OpenFoldHidden"));
                }
                Forms::Node *child = m_tree->Nodes().Add(node, Forms::NodeCollection::tvwChild, {}, name,
                                                         QStringLiteral("CloseFold"), QStringLiteral("CloseFold"));
                // Keeps the rule used in Navigate(): the tag is filled only when the shown name is
                // not the name on disk.
                if (winName != name)
                    child->setTag(winName);
                m_tree->setSelectedItem(child);
                // Run by hand so that the path box and buttons follow the newly selected folder.
                TreeView1_NodeClick(child);
            }
        }
    }
    m_tree->SetFocus();
}

// Deletes the selected folder or file on disk and then takes it out of the tree. The toolbar
// passes 0 for shift; the keyboard passes the real state, which goes on to DeleteFSO() and, for
// Shift, to the mail handler.
void frmBrowse::DeleteSelectedNode(int shift)
{
    if (m_tree->Nodes().Count() == 0)
        return;
    Forms::Node *node = m_tree->SelectedItem();
    cQuenta &q = cQuenta::instance();
    const QString kind = node ? node->Image() : QString();
    // Only folders and files may go. A link is refused because deleting its node would say nothing
    // clear about the folder it points to.
    bool allowed = node && !kNetKinds.contains(kind) && !kDriveKinds.contains(kind) && kind != QStringLiteral("Relative");
    QString fp;
    if (allowed) {
        fp = GetNodePath(node);
        const QString withSlash = q.PathAndSlash(fp);
        if (withSlash.compare(q.GetWindowsDirectory(), Qt::CaseInsensitive) == 0
            || withSlash.compare(q.GetSysDirectory(), Qt::CaseInsensitive) == 0)
            allowed = false;
    }
    if (allowed) {
        readRoots();
        const bool folder = kFolderKinds.contains(kind);
        const QString parent = dirParent(fp);
        auto table = makeNameTable();
        const qint32 pn = table->AddPath(parent, false);
        const QString tag = node->Tag().toString();
        // Gathers two names: shown and shownExt as the tree displays them, disk and diskExt as
        // they are on disk. With text "Plan.doc" and tag "P1.doc" these are Plan, doc, P1 and doc.
        // Without a tag both pairs are equal. A folder is not split, so a dot in its name stays
        // part of the name.
        QString shown = node->Text(), shownExt, disk, diskExt;
        if (folder) {
            disk = tag.isEmpty() ? shown : tag;
        } else {
            const QString full = shown;
            shown = full.contains(u'.') ? q.file_name(full) : full;
            shownExt = full.contains(u'.') ? q.Ext_file(full) : QString();
            const QString d = tag.isEmpty() ? full : tag;
            disk = d.contains(u'.') ? q.file_name(d) : d;
            diskExt = d.contains(u'.') ? q.Ext_file(d) : QString();
        }
        // An empty tag means that the table supplied no other name, so no entry is looked up and 0
        // is passed on.
        const qint32 item = tag.isEmpty() ? 0 : table->FindItemNumber(shown, shownExt, disk, diskExt, pn, folder ? 1 : 0);
        const QString objectPath = q.PathAndSlash(parent) + disk + (diskExt.isEmpty() ? QString() : u'.' + diskExt);
        // The node is removed only after the deletion reports success; otherwise the tree would
        // lose something that still exists.
        if (table->DeleteFSO(item, objectPath, shift)) {
            if (folder) {
                const QString withSlash = q.PathAndSlash(objectPath);
                // Both sides end in a backslash before the comparison, so "D:\Projects2" is not
                // taken to lie inside "D:\Projects".
                const bool inArchive = withSlash.startsWith(q.PathAndSlash(m_archiveRoot), Qt::CaseInsensitive);
                const bool inProjects = withSlash.startsWith(q.PathAndSlash(m_projectsRoot), Qt::CaseInsensitive);
                // The handler is optional, so it is tested before the call. It is told about
                // folders under the two project roots only, not about files.
                if ((inArchive || inProjects) && rootMoveHandlers().mailFolderDeleted) {
                    const QString root = inArchive ? m_archiveRoot : m_projectsRoot;
                    // A copy is passed because Dir_parent() changes its argument and the member
                    // root must stay intact. The key is taken relative to the root's parent, not
                    // to the root.
                    QString rootCopy = root;
                    const QString key = q.Rel_Path(objectPath, q.Dir_parent(rootCopy));
                    rootMoveHandlers().mailFolderDeleted(key, inArchive, shift == 1 ? 1 : 0);
                }
            }
            m_tree->Nodes().Remove(node->Index());
        }
    }
    m_tree->SetFocus();
}

void frmBrowse::saveComments()
{
    // Skips text that the code itself put in the box and text the user has not changed, so merely
    // moving through the tree writes no files.
    if (m_locked || m_txtDirinfo->Text() == ShownComment)
        return;
    Forms::Node *node = m_tree->SelectedItem();
    if (!node)
        return;
    const QString kind = node->Image();
    if (kFolderKinds.contains(kind) || kind == QStringLiteral("Relative")) {
        // For a link the comment belongs to the target folder below Root, the same place
        // TreeView1_NodeClick() read it from.
        const QString folder = kind == QStringLiteral("Relative")
                                   ? cQuenta::instance().PathAndSlash(Root) + node->Tag().toString()
                                   : GetNodePath(node);
        if (!folderExists(folder))
            return;
        const QString file = cQuenta::instance().PathAndSlash(folder) + QStringLiteral("dirinfo");
        const QString text = m_txtDirinfo->Text();
        // Clearing the box deletes the dirinfo file instead of leaving an empty one. The line
        // break added here is the one readComments() takes off.
        if (!text.isEmpty())
            cQuenta::instance().SaveTextFile(file, text + QStringLiteral("\r\n"));
        else if (QFileInfo::exists(native(file)))
            QFile::remove(native(file));
        // Marks the text as saved; the call at the end of run() would otherwise write it a second
        // time.
        ShownComment = text;
    }
    // A drive's label cannot be set on this platform.
}

void frmBrowse::ok()
{
    // Hiding the form ends the modal Show() in run(), which then reads OKFlag and Path. Both must
    // therefore be set before Hide().
    OKFlag = true;
    cFlag = false;
    Path = m_txtPath->Text();
    Hide();
}

void frmBrowse::cancel()
{
    cFlag = true;
    OKFlag = false;
    Hide();
}

// Shows the dialog for one request and returns the answer. Keys missing from the request read as
// empty text or false. The answer always has Cancel and NodeName; Path and tbFiltr are added only
// after OK.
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
    // Queued before the blocking Show() and run by its event loop, so the tree is filled even if
    // no Activate event arrives. Naming the form as context drops the call if the form is gone by
    // then.
    QTimer::singleShot(0, &w, [&w] { w.activate(); });
    w.Show(Forms::vbModal);
    g_current = nullptr;
    // The window can close while the comment box still has the focus, for example by Shift+Enter.
    // This stores a last edit, whichever way the window was closed.
    w.saveComments();
    QVariantMap answer;
    answer.insert(QStringLiteral("Cancel"), !w.OKFlag);
    if (w.OKFlag) {
        panelFiltr out;
        // Reads the flags back from the buttons, where a value of 1 means pressed. A field of
        // panelFiltr that has no button keeps its default value.
        for (const auto &b : kFilterButtons)
            if (b.field)
                out.*b.field = w.m_toolbar1->Buttons().Item(QString::fromLatin1(b.key))->Value() == 1;
        out.Template = w.m_txtTemplate->Text().trimmed();
        answer.insert(QStringLiteral("tbFiltr"), OpenFolderDlg::filterToMap(out));
        answer.insert(QStringLiteral("Path"), w.Path);
    }
    Forms::Node *sel = w.m_tree->SelectedItem();
    // The shown text of the selected node, returned after Cancel too; it is empty when the tree
    // has no nodes or no selection.
    answer.insert(QStringLiteral("NodeName"), w.m_tree->Nodes().Count() > 0 && sel ? sel->Text() : QString());
    return answer;
}

} // namespace Quenta
