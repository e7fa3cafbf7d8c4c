/*
 * Fills a tree with drives, network resources, folders, files and archive contents on demand, and
 * shows the path and comment of the chosen node. A node's image key doubles as its kind, and the
 * double-click, click, create and delete handlers branch on it. A double click loads children
 * through Navigate, enumerate or an archive reader, then usually refreshes the details through
 * TreeView1_NodeClick. Text is what the user sees, while the tag, when set, holds the disk name,
 * so paths are built from both. bindControls must run before the handlers, since they use the
 * controls it stores.
 */
#include "Quenta/windows/FolderBrowser.h"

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
#include "Quenta/DriveList.h"
#include "Quenta/IconExtract.h"
#include "Quenta/LAN.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Quenta/ProjectComments.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>

namespace Quenta {

namespace {

// These lists sort nodes by image key. Expanding a folder changes its key from CloseFold to
// OpenFold, so both states and their hidden variants must be listed for the node to stay a folder.
const QStringList kFolderKinds = {QStringLiteral("CloseFold"), QStringLiteral("OpenFold"),
                                  QStringLiteral("CloseFoldHidden"), QStringLiteral("OpenFoldHidden")};
const QStringList kDriveKinds = {QStringLiteral("Disk"), QStringLiteral("CD"), QStringLiteral("Floppy")};
const QStringList kNetKinds = {QStringLiteral("Generic"), QStringLiteral("Domain"), QStringLiteral("Server"),
                               QStringLiteral("Group"), QStringLiteral("AllNetwork"), QStringLiteral("Printer")};
const QString kAllNetwork = QStringLiteral("Вся сеть");

bool hiddenOrSystem(const QString &windowsPath)
{
    try {
        return (Files::GetAttr(windowsPath) & (Files::vbHidden | Files::vbSystem)) != 0;
    } catch (const Vb::VbError &) {
        // An entry whose attributes cannot be read counts as an ordinary one, so it stays in the
        // listing instead of stopping it.
        return false;
    }
}

bool folderExists(const QString &path)
{
    // The empty path is ruled out first, so it is never turned into a path by PathAndSlash.
    return !path.isEmpty() && Fso::FolderExists(cQuenta::instance().PathAndSlash(path));
}

// The name of the folder Root (empty when it does not exist).
QString folderName(const QString &path)
{
    return folderExists(path) ? Fso::GetFileName(path) : QString();
}

// A tree path cut so that it begins at its last pair of backslashes.
QString cutAtPair(const QString &p)
{
    // Joining the parent text "Net" to a server named "\\SRV" gives "Net\\\SRV\Docs". The last
    // pair starts at the second of the three backslashes, so the result is "\\SRV\Docs". A path
    // with no pair is returned whole.
    const int pair = int(p.lastIndexOf(QLatin1String("\\\\")));
    return pair >= 0 ? p.mid(pair) : p;
}

// Lets the browser treat a multi-line box and a single-line box alike. The pointer is borrowed, so
// the widget must outlive the adapter; the same holds for LineComments.
class PlainTextComments : public CommentBox {
public:
    explicit PlainTextComments(QPlainTextEdit *box) : m_box(box) {}
    QString text() const override { return m_box->toPlainText(); }
    void setText(const QString &text) override { m_box->setPlainText(text); }
    bool locked() const override { return m_box->isReadOnly(); }
    void setLocked(bool locked) override { m_box->setReadOnly(locked); }

private:
    QPlainTextEdit *m_box;
};

class LineComments : public CommentBox {
public:
    explicit LineComments(Forms::TextBox *box) : m_box(box) {}
    QString text() const override { return m_box->Text(); }
    void setText(const QString &text) override { m_box->setText(text); }
    bool locked() const override { return m_box->Locked(); }
    void setLocked(bool locked) override { m_box->setLocked(locked); }

private:
    Forms::TextBox *m_box;
};

// A picture of the icon theme (the first name it has), else a plain square of that colour.
QImage themePicture(std::initializer_list<const char *> names, QColor fallback, int size)
{
    for (const char *n : names) {
        // Each name is tried plain and then with "-symbolic" before the next name gets its turn,
        // so the order of the list is the order of preference.
        for (const QString &name : {QString::fromLatin1(n), QString::fromLatin1(n) + QStringLiteral("-symbolic")}) {
            const QImage img = IconExtract::themeIcon(name, size);
            if (!img.isNull())
                return img;
        }
    }
    QImage img(size, size, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, so it has to be cleared before the square is
    // drawn on it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.setBrush(fallback);
    // For size 16 the rectangle is 11 wide at offset 2; with its one-pixel outline it covers
    // pixels 2 to 13 and leaves a margin of 2 on each side.
    p.drawRect(2, 2, size - 5, size - 5);
    return img;
}

} // namespace

Forms::ImageList *filterPictures(QObject *owner)
{
    auto *images = new Forms::ImageList(QStringLiteral("ImageListFiltr"), owner);
    struct Picture {
        const char *key;
        std::initializer_list<const char *> theme;
        QColor fallback;
    };
    // The keys are what the button table refers to as pictures, for example "hidden" for the
    // button "ShowHidden". Renaming a key here means renaming it there too.
    const Picture pictures[] = {
        {"CloseFold", {"folder"}, QColor(230, 190, 80)},
        {"Work", {"folder-documents", "folder-saved-search"}, QColor(120, 160, 220)},
        {"Plans", {"x-office-calendar", "x-office-spreadsheet"}, QColor(120, 200, 120)},
        {"Relative", {"emblem-symbolic-link", "insert-link"}, QColor(200, 120, 200)},
        {"File", {"text-x-generic"}, Qt::white},
        {"FTP_CloseFold", {"folder-remote"}, QColor(230, 190, 80)},
        {"ChangeFiltr", {"document-properties"}, Qt::lightGray},
        {"ApplyFiltr", {"view-refresh", "emblem-ok", "object-select"}, QColor(80, 170, 80)},
        {"UseTemplSubfld", {"edit-find", "system-search"}, Qt::lightGray},
        {"hidden", {"user-invisible", "view-conceal"}, Qt::gray},
        {"Down", {"go-down", "pan-down"}, Qt::darkGray},
        {"Right", {"go-next", "pan-end"}, Qt::darkGray},
        {"mPack", {"mail-send-receive", "mail-forward", "package-x-generic"}, QColor(240, 220, 140)},
        {"Mail", {"mail-unread", "mail-read", "mail-message-new", "mail-send"}, QColor(250, 250, 200)},
        {"User", {"avatar-default", "user-info", "contact-new"}, QColor(240, 200, 170)},
        {"Org", {"system-users", "x-office-address-book", "address-book-new"}, QColor(170, 200, 240)},
        {"Package", {"package-x-generic"}, QColor(200, 160, 110)},
        {"NewFolder", {"folder-new"}, QColor(230, 190, 80)},
        {"RecycleBin", {"user-trash"}, Qt::lightGray},
    };
    for (const Picture &p : pictures)
        images->Add(QString::fromLatin1(p.key), Forms::Picture(QPixmap::fromImage(themePicture(p.theme, p.fallback, 16))));
    return images;
}

const std::vector<FilterButton> &filterButtons()
{
    // Each switch button carries a pointer to the panelFiltr member it controls, so toggleFilter
    // and showFilter need no branch per button. ApplyFiltr has a null field because it is a
    // command without a state.
    static const std::vector<FilterButton> buttons = {
        {"CloseFold", "CloseFold", "Показывать Составные", &panelFiltr::ShowFolders, false},
        {"Work", "Work", "Показывать Рабочие", &panelFiltr::ShowWorks, false},
        {"Relative", "Relative", "Показывать Родственные", &panelFiltr::ShowRelatives, false},
        {"Plans", "Plans", "Показывать Планы", &panelFiltr::ShowPlans, false},
        {"Package", "Package", "Показывать Пакеты", &panelFiltr::ShowPackages, false},
        {"File", "File", "Показывать файлы", &panelFiltr::ShowFiles, false},
        {"ShowHidden", "hidden", "Показывать скрытые папки и файлы", &panelFiltr::ShowHidden, false},
        {"UseTemplSubfld", "UseTemplSubfld", "Применить шаблон к файлам во вложенных каталогах",
         &panelFiltr::UseTemplateForSubfolders, false},
        {"mPack", "mPack", "Показывать Пачки писем", &panelFiltr::ShowMailPacks, true},
        {"Mail", "Mail", "Показывать письма", &panelFiltr::ShowMailFolders, true},
        {"User", "User", "Показывать персоны Адресной книги", &panelFiltr::ShowUsers, true},
        {"Org", "Org", "Показать организации", &panelFiltr::ShowOrgs, true},
        {"ApplyFiltr", "ApplyFiltr", "Применить фильтр", nullptr, false},
    };
    return buttons;
}

void toggleFilter(panelFiltr &filter, const QString &key)
{
    // An unknown key, or ApplyFiltr with its null field, leaves the filter as it was.
    for (const FilterButton &b : filterButtons())
        if (b.field && key == QLatin1String(b.key))
            filter.*b.field = !(filter.*b.field);
}

void showFilter(Forms::Toolbar *toolbar, const panelFiltr &filter)
{
    // A toolbar may carry just part of the table, so a button is looked up before it is set. The
    // value 1 goes with a switch that is on, 0 with one that is off.
    for (const FilterButton &b : filterButtons())
        if (b.field && toolbar->Buttons().Exists(QString::fromLatin1(b.key)))
            toolbar->Buttons().Item(QString::fromLatin1(b.key))->setValue(filter.*b.field ? 1 : 0);
}

// The caller owns the returned adapter but not the box behind it.
std::unique_ptr<CommentBox> CommentBox::of(QPlainTextEdit *box)
{
    return std::make_unique<PlainTextComments>(box);
}

std::unique_ptr<CommentBox> CommentBox::of(Forms::TextBox *box)
{
    return std::make_unique<LineComments>(box);
}

FolderBrowser::FolderBrowser(const QString &name, QWidget *owner) : Forms::Form(name, owner)
{
    // Sizable, with a maximise button and no minimise button.
    setWindowFlags(windowFlags() | Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The flags above are added to those the form already had, so the minimise hint has to be
    // taken out explicitly.
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
}

FolderBrowser::~FolderBrowser() = default;

void FolderBrowser::bindControls(Controls c, Profile profile)
{
    // The control pointers are only stored, while the comment adapter and the profile are moved
    // in. The picture list is filled before it is attached to the tree, so the image keys exist by
    // the time nodes refer to them.
    m_tree = c.tree;
    m_images = c.images;
    m_path = c.path;
    m_commentsLabel = c.commentsLabel;
    m_folderButtons = c.folderButtons;
    // The bar's place as the window lays it out is the left edge of its frame.
    m_folderButtonsFrame = m_folderButtons ? m_folderButtons->Left() : 0;
    m_ok = c.ok;
    m_comments = std::move(c.comments);
    m_profile = std::move(profile);

    struct Predefined {
        const char *key;
        const char *theme;
    };
    // Holds the node kinds plus some common archive extensions. Because ".zip" is already here,
    // fileIconKey finds it at its first lookup and does not extract an icon from the file.
    static const Predefined predefined[] = {
        {"CloseFold", "folder"}, {"OpenFold", "folder-open"}, {"CloseFoldHidden", "folder"},
        {"OpenFoldHidden", "folder-open"}, {"Generic", "network-workgroup"}, {"AllNetwork", "network-workgroup"},
        {"Domain", "network-workgroup"}, {"Group", "network-workgroup"}, {"Server", "network-server"},
        {"Disk", "drive-harddisk"}, {"CD", "media-optical"}, {"Floppy", "media-floppy"},
        {"Relative", "emblem-symbolic-link"}, {"File", "text-x-generic"}, {"File?h", "text-x-generic"},
        {"Printer", "printer"}, {".zip", "package-x-generic"}, {".rar", "package-x-generic"},
        {".cab", "package-x-generic"}, {".arj", "package-x-generic"}, {"lt", "text-x-generic"}};
    for (const Predefined &p : predefined) {
        QImage img = IconExtract::themeIcon(QString::fromLatin1(p.theme), 16);
        // A theme without the icon still gets an entry, a transparent one, so that the key can be
        // looked up later.
        if (img.isNull()) {
            img = QImage(16, 16, QImage::Format_ARGB32);
            img.fill(Qt::transparent);
        }
        m_images->Add(QString::fromLatin1(p.key), Forms::Picture(QPixmap::fromImage(img)));
    }
    m_tree->setImageList(m_images);

    connect(m_tree, &Forms::TreeView::DblClick, this, [this] { TreeView1_DblClick(); });
    connect(m_tree, &Forms::TreeView::NodeClick, this, [this](Forms::Node *n) { TreeView1_NodeClick(n); });
    // Both label events are cancelled, since paths are built from node texts and an edited label
    // would no longer match the disk.
    connect(m_tree, &Forms::TreeView::BeforeLabelEdit, this, [](int &cancel) { cancel = 1; });
    connect(m_tree, &Forms::TreeView::AfterLabelEdit, this, [](int &cancel, QString &) { cancel = 1; });
    // Folder nodes show open while expanded; other kinds keep their images.
    auto swapImage = [](Forms::Node *n, const char *from, const char *to) {
        // Nothing happens unless the node has the expected image, so the two calls in each handler
        // cannot undo one another: a CloseFold node becomes OpenFold and the second call passes it
        // by.
        if (n->Image() == QLatin1String(from)) {
            n->setImage(QString::fromLatin1(to));
            n->setSelectedImage(QString::fromLatin1(to));
        }
    };
    connect(m_tree, &Forms::TreeView::Expand, this, [swapImage](Forms::Node *n) {
        swapImage(n, "CloseFold", "OpenFold");
        swapImage(n, "CloseFoldHidden", "OpenFoldHidden");
    });
    connect(m_tree, &Forms::TreeView::Collapse, this, [swapImage](Forms::Node *n) {
        swapImage(n, "OpenFold", "CloseFold");
        swapImage(n, "OpenFoldHidden", "CloseFoldHidden");
    });
}

void FolderBrowser::releaseTree()
{
    // The resource map and m_detailsNode hold node pointers, so they are emptied before the nodes
    // themselves are cleared and the pointers go stale.
    m_archives.clear();
    m_resources.clear();
    m_detailsNode = nullptr;
    m_tree->Nodes().Clear();
}

void FolderBrowser::toggleSize(Forms::Menu *resizeItem)
{
    // The menu caption names what the next click will do, not the present state. In any other
    // window state neither the window nor the caption changes.
    if (WindowState() == Forms::vbNormal) {
        setWindowStateValue(Forms::vbMaximized);
        resizeItem->setCaption(QStringLiteral("Нормальный размер"));
    } else if (WindowState() == Forms::vbMaximized) {
        setWindowStateValue(Forms::vbNormal);
        resizeItem->setCaption(QStringLiteral("Развернуть"));
    }
}

std::unique_ptr<QuentaNameTable> FolderBrowser::nameTable() const
{
    // Each call produces a new table, so callers add the path they need before looking up names in
    // it.
    return m_profile.nameTables ? m_profile.nameTables() : makeNameTable();
}

bool FolderBrowser::systemFolder(const QString &path) const
{
    cQuenta &q = cQuenta::instance();
    // Both sides get a trailing backslash, so "C:\Windows" equals "C:\WINDOWS\". Only an exact
    // match counts: a subfolder of either directory is not a system folder here.
    const QString withSlash = q.PathAndSlash(path);
    return withSlash.compare(q.PathAndSlash(q.GetWindowsDirectory()), Qt::CaseInsensitive) == 0
           || withSlash.compare(q.PathAndSlash(q.GetSysDirectory()), Qt::CaseInsensitive) == 0;
}

// --- the tree ---------------------------------------------------------------------------------

QString FolderBrowser::strImage(quint32 dwDisplayType, quint32 dwType)
{
    switch (dwDisplayType) {
    case 0:
    case 6:
        return QStringLiteral("Generic");
    case 1:
        return QStringLiteral("Domain");
    case 2:
        return QStringLiteral("Server");
    case 4:
        return QStringLiteral("File");
    case 5:
        return QStringLiteral("Group");
    // This is the one display type where dwType decides as well: 1 gives Disk, 2 gives Printer and
    // the rest Generic.
    case 3:
        return dwType == 1 ? QStringLiteral("Disk") : dwType == 2 ? QStringLiteral("Printer") : QStringLiteral("Generic");
    default:
        return {};
    }
}

void FolderBrowser::addDriveNodes()
{
    // The drive name serves as the node key, and the lookup prevents duplicates when enumerate
    // calls this again after a failed network listing.
    for (const DriveInfo &d : DriveList::drives())
        if (!m_tree->Nodes().Find(d.name))
            m_tree->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, d.name, d.name, d.kind, d.kind);
}

void FolderBrowser::fillEmptyTree()
{
    cQuenta &q = cQuenta::instance();
    // Without a Root the tree starts from the drives. The network node is added only if the top
    // level can be opened; the list obtained here is dropped and read again when that node is
    // double-clicked.
    if (Root.isEmpty()) {
        addDriveNodes();
        QList<NetResource> top;
        int enumError = 0;
        if (network().openEnum(NetResource{}, top, enumError) == 0)
            m_tree->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, kAllNetwork, kAllNetwork,
                                QStringLiteral("AllNetwork"), QStringLiteral("AllNetwork"));
        return;
    }
    // A network Root has to be connected before the existence check below, which could otherwise
    // fail for a share that is not attached yet.
    if (Root.contains(QLatin1String("\\\\")))
        LAN().Connect(Root, QString());
    if (!folderExists(Root))
        return;
    const QString kind = hiddenOrSystem(Root) ? QStringLiteral("CloseFoldHidden") : QStringLiteral("CloseFold");
    const QString parent = q.Dir_parent(Root);  // also takes a trailing backslash off Root
    // Read after Dir_parent, which has by then removed the trailing backslash from Root.
    const QString name = Fso::GetFileName(Root);
    Forms::Node *n = m_tree->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, QStringLiteral("Root"), name, kind, kind);
    auto table = nameTable();
    const qint32 pn = table->AddPath(parent, false);
    QString newName, newExt;
    qint32 item = 0;
    // A path number of 0 or less means the table has nothing to look up for the parent, so the
    // disk name stays as the text.
    if (pn > 0 && table->FindNewName(name, {}, pn, 1, newName, newExt, item)) {
        n->setText(newName);
        // The text now shows the stored name, so the disk name moves to the tag, where
        // GetNodeTreePath finds it when it builds real paths.
        n->setTag(name);
    }
    m_tree->SetFocus();
    // Navigate adds children to the selected node, so the root must be selected before the call.
    m_tree->setSelectedItem(n);
    Navigate(Root);
}

void FolderBrowser::TreeView1_DblClick()
{
    setMousePointer(11);
    // The destructor resets the pointer on each early return as well as after an exception, so the
    // branches below need no cleanup of their own.
    struct Restore {
        FolderBrowser *f;
        ~Restore() { f->setMousePointer(0); }
    } restore{this};
    try {
        // The first double click on an empty tree builds its top level instead of opening a node.
        if (m_tree->Nodes().Count() == 0) {
            fillEmptyTree();
            return;
        }
        Forms::Node *N = m_tree->SelectedItem();
        // A node that has children is already loaded; loading it again would add them twice.
        if (!N || N->Children() > 0)
            return;
        const QString kind = N->Image();
        if (kind == QLatin1String("AllNetwork")) {
            enumerate(N, NetResource{});
        } else if (kind == QLatin1String("Generic") || kind == QLatin1String("Domain")
                   || kind == QLatin1String("Server") || kind == QLatin1String("Group")) {
            // The resource stored when the node was made is the container to list next. The
            // AllNetwork branch passes an empty one, which stands for the top level.
            enumerate(N, m_resources.value(N));
        } else if (kind == QLatin1String("Printer") || kind == QLatin1String("File")) {
            // These are leaves. Files shown with the plain "File" picture end here too, because
            // the picture is the kind.
            return;
        } else if (kDriveKinds.contains(kind)) {
            openFolderNode(N, true);
        } else if (kFolderKinds.contains(kind)) {
            const QString L = GetNodePath(N);
            QString A, I;
            // A folder node may belong to an archive. Then its reader lists the inner folder,
            // since the disk has no such directory to navigate.
            if (splitArchivePath(L, A, I)) {
                lPath = L;
                const int k = archiveIndex(A);
                if (k == 0)
                    return;
                // archiveIndex counts from 1 and keeps 0 for "not found", hence the subtraction.
                m_archives[size_t(k - 1)].reader->CurrentDir(I);
                if (N->Children() > 0)
                    N->setExpanded(true);
                return;
            }
            openFolderNode(N, false);
        } else if (kind == QLatin1String("Relative")) {
            // A link's tag is a path relative to Root, whereas FindPath expects one that starts
            // with the root node. With Root "C:\Work" and the tag "Docs\Plans" it receives
            // "Work\Docs\Plans".
            QString R = folderName(Root);
            if (!N->Tag().toString().isEmpty())
                R += u'\\';
            FindPath(R + N->Tag().toString());
        } else {
            // What remains are files with a picture of their own, keyed by extension such as
            // ".zip" or by name such as "setup.exe"; these are tried as archives.
            openArchive(N);
        }
    } catch (const Vb::VbError &) {
        // A failing step is skipped; the pointer comes back.
    }
}

void FolderBrowser::openFolderNode(Forms::Node *N, bool drive)
{
    const QString L = GetNodePath(N);
    lPath = L;
    const bool remote = L.startsWith(QLatin1String("\\\\"));
    // A share has to be connected while its folder is read and is disconnected at the end. If the
    // connection fails, drive nodes report it and folder nodes just stay closed.
    if (remote && LAN().Connect(L, QString()) != 0) {
        if (drive)
            Boxes::MsgBox(QStringLiteral("Не удалось подключиться к ресурсу") + QStringLiteral("\r\n") + L,
                          Boxes::vbCritical);
        return;
    }
    Navigate(L);
    // The details are shown again after loading because they can depend on it: a CD gets its
    // volume label only once it has children.
    TreeView1_NodeClick(m_tree->SelectedItem());
    if (remote)
        LAN().Disconnect(L, false);
}

void FolderBrowser::openArchive(Forms::Node *N)
{
    const QString A = GetNodePath(N);
    const int known = archiveIndex(A);
    if (known > 0) {
        // A second open of the same archive is normally ignored. With retryUnreadArchive set, an
        // entry whose reader has no file path is dropped and opened anew.
        if (!m_profile.retryUnreadArchive || !m_archives[size_t(known - 1)].reader->ArcFilePath().isEmpty())
            return;
        // Erasing shifts the entries behind it, so a number returned by archiveIndex must not be
        // kept across this call.
        m_archives.erase(m_archives.begin() + (known - 1));
    }
    const BrowseArchives &archives = browseArchives();
    if (!archives.open)
        return;
    const QString tag = N->Tag().toString();
    // The tag comes first because it holds the disk name whenever the shown name differs from it.
    std::unique_ptr<BrowseArchive> reader = archives.open(tag.isEmpty() ? N->Text() : tag);
    if (!reader)
        return;
    // The plain pointer stays valid after the move below, since moving a unique_ptr, or growing
    // the vector that holds it, does not move the reader itself.
    BrowseArchive *r = reader.get();
    m_archives.push_back({A, std::move(reader)});
    r->ReadList(A, m_tree, this);
    if (N->Children() > 0)
        N->setExpanded(true);
    TreeView1_NodeClick(N);
}

int FolderBrowser::archiveIndex(const QString &path) const
{
    // Returns the position plus 1, so the first archive gives 1 and 0 can mean that none matches.
    // Paths are compared without regard to case.
    for (size_t i = 0; i < m_archives.size(); ++i)
        if (m_archives[i].path.compare(path, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

bool FolderBrowser::splitArchivePath(const QString &path, QString &arcFile, QString &inner) const
{
    const BrowseArchives &archives = browseArchives();
    // An empty inner part means the path names the archive file itself, which callers treat as an
    // ordinary file. Without a splitPath function no path counts as lying inside an archive.
    return archives.splitPath && archives.splitPath(path, arcFile, inner) && !inner.isEmpty();
}

void FolderBrowser::enumerate(Forms::Node *node, const NetResource &container)
{
    QList<NetResource> list;
    int enumError = 0;
    // When the container cannot be opened, the drives are offered instead and the details of the
    // current node are shown again.
    if (network().openEnum(container, list, enumError) != 0) {
        addDriveNodes();
        TreeView1_NodeClick(m_tree->SelectedItem());
        return;
    }
    int count = 0;
    for (const NetResource &r : std::as_const(list)) {
        if (r.lpRemoteName.isEmpty())
            break;
        // Counted before the printer check, so the tag is the position in the full list: with a
        // disk, a hidden printer and a disk, the two nodes get 1 and 3.
        ++count;
        const QString K = strImage(r.dwDisplayType, r.dwType);
        QString T = r.lpRemoteName;
        // Shares are shown by their last part, "Docs" for "\\SRV\Docs". Servers keep their leading
        // backslashes, and GetNodePath relies on these to find where the network path begins.
        if ((K == QLatin1String("Disk") || K == QLatin1String("Printer")) && T.contains(u'\\'))
            T = T.mid(T.lastIndexOf(u'\\') + 1);
        if (K != QLatin1String("Printer") || ShowPrinters) {
            Forms::Node *n = m_tree->Nodes().Add(node, Forms::NodeCollection::tvwChild, {}, T, K, K);
            node->setExpanded(true);
            n->setTag(count);
            // Keeps the resource so that a later double click can list it and a click can show its
            // comment. GetNodeTreePath also uses this map to tell the ordinal tag from a disk
            // name.
            m_resources.insert(n, r);
        }
    }
    // This error arises during the listing, not on opening, so the nodes received so far stay in
    // the tree.
    if (enumError != 0)
        Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(enumError) + QStringLiteral("при обзоре сети!"),
                      Boxes::vbOKOnly);
}

QString FolderBrowser::fileIconKey(const QString &folder, const QString &name, bool hidden)
{
    cQuenta &q = cQuenta::instance();
    const QString ext = name.contains(u'.') ? q.Ext_file(name).toLower() : QString();
    static const QStringList own = {QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("lnk"),
                                    QStringLiteral("pif"), QStringLiteral("ico"), QString()};
    // Files of these types can each have an icon of their own and are keyed by full name; the
    // empty entry covers names without an extension. Others share one icon per type, so
    // "Notes.TXT" gives ".txt".
    QString key = own.contains(ext) ? name : QStringLiteral(".") + ext;
    // With hiddenMarkFirst a hidden text file is looked up as ".txt?h" from the start. Otherwise
    // the first lookup uses ".txt" and returns that icon if it is already loaded.
    if (hidden && m_profile.hiddenMarkFirst)
        key += QStringLiteral("?h");
    if (m_images->Exists(key))
        return key;
    if (hidden && !m_profile.hiddenMarkFirst)
        key += QStringLiteral("?h");
    QImage icon;
    if (!m_images->Exists(key) && q.Icon_Extract2(q.PathAndSlash(folder) + name, icon, IconSize::Icon16, 0, hidden)
        && !icon.isNull()) {
        try {
            m_images->Add(key, Forms::Picture(QPixmap::fromImage(icon)));
            return key;
        } catch (const Vb::VbError &) {
        }
    }
    // bindControls has put both keys into the list, so a failed extraction still ends with a
    // usable picture.
    return hidden ? QStringLiteral("File?h") : QStringLiteral("File");
}

void FolderBrowser::Navigate(const QString &folderPath)
{
    cQuenta &q = cQuenta::instance();
    Forms::Node *sel = m_tree->SelectedItem();
    const QString folder = q.PathAndSlash(folderPath);
    // The children go under the selected node, so the caller must have selected the one that
    // folderPath stands for. A node that already has children is left alone, which prevents
    // duplicates.
    if (!sel || !Fso::FolderExists(folder) || sel->Children() > 0)
        return;
    const QFileInfo info(WinPath::toNative(folder));
    if (!info.isReadable() || !info.isExecutable())
        return;  // access denied: no children, no message
    try {
        const QDir dir(WinPath::toNative(folder));
        const QDir::Filters common = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QStringList subs;
        for (const QString &n : dir.entryList(QDir::Dirs | common, QDir::Unsorted)) {
            const QString name = WinPath::nameFromNative(n);
            // The directory filter lets hidden entries through, because the decision rests on the
            // attributes read by hiddenOrSystem.
            if (!ShowHidden && hiddenOrSystem(folder + name))
                continue;
            subs << name;
        }
        auto table = nameTable();
        const qint32 pn = table->AddPath(folderPath, false);
        // With an empty table the name lookups below are skipped altogether.
        const bool entries = pn > 0 && table->ListCount() > 0;
        // Sorting comes before the stored names are put in, so the order follows the disk names
        // even where another text is shown.
        q.QuickSort(subs);
        Forms::NodeCollection &nodes = m_tree->Nodes();
        for (const QString &name : std::as_const(subs)) {
            const QString kind = hiddenOrSystem(folder + name) ? QStringLiteral("CloseFoldHidden") : QStringLiteral("CloseFold");
            Forms::Node *n = nodes.Add(sel, Forms::NodeCollection::tvwChild, {}, name, kind, kind);
            QString newName, newExt;
            qint32 item = 0;
            // The argument 1 asks for a folder; the file loop below passes 0.
            if (entries && table->FindNewName(name, {}, pn, 1, newName, newExt, item)) {
                n->setText(newName);
                n->setTag(name);
            }
        }
        if (m_profile.projectTree && m_profile.projectTree(Root)) {
            Relatives rel;
            if (m_profile.appPath)
                rel.setAppPath(m_profile.appPath());
            rel.Read(folderPath);
            rel.Sort();
            for (qint32 i = 1; i <= rel.ListCount(); ++i) {
                const Relative r = rel.Listitems(i);
                Forms::Node *n = nodes.Add(sel, Forms::NodeCollection::tvwChild, {}, r.Name, QStringLiteral("Relative"),
                                           QStringLiteral("Relative"));
                // The tag is a path, not a name, which is why GetNodeTreePath takes the text of a
                // link and leaves the tag to the code that resolves it against Root.
                n->setTag(r.Path);
            }
        }
        if (ShowFiles || ShowArchives) {
            static const QStringList archiveExts = {QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("arj"),
                                                    QStringLiteral("cab")};
            const BrowseArchives &archives = browseArchives();
            QStringList files;
            for (const QString &n : dir.entryList(QDir::Files | common, QDir::Unsorted)) {
                const QString name = WinPath::nameFromNative(n);
                // With ShowFiles off, only archives pass: those known by extension, and exe files
                // for which embeddedKind names an archive kind. With ShowFiles on, this test is
                // skipped.
                if (!ShowFiles) {
                    const QString ext = name.contains(u'.') ? q.Ext_file(name).toLower() : QString();
                    const bool arc = archiveExts.contains(ext)
                                     || (ext == QLatin1String("exe") && archives.embeddedKind
                                         && !archives.embeddedKind(folder + name).isEmpty());
                    if (!arc)
                        continue;
                }
                files << name;
            }
            q.QuickSort(files);
            for (const QString &name : std::as_const(files)) {
                const QString key = fileIconKey(folder, name, hiddenOrSystem(folder + name));
                QString text = name, tag;
                if (entries) {
                    // The table keeps name and extension apart, so "report.txt" is looked up as
                    // "report" and "txt", and a name without a dot as a whole with an empty
                    // extension.
                    const QString part = name.contains(u'.') ? q.file_name(name) : name;
                    const QString ext = name.contains(u'.') ? q.Ext_file(name) : QString();
                    QString newName, newExt;
                    qint32 item = 0;
                    if (table->FindNewName(part, ext, pn, 0, newName, newExt, item)) {
                        text = newExt.isEmpty() ? newName : newName + u'.' + newExt;
                        tag = name;
                    }
                }
                Forms::Node *n = nodes.Add(sel, Forms::NodeCollection::tvwChild, {}, text, key, key);
                n->setTag(tag);
            }
        }
        // Expanding raises the Expand handler, which changes the folder's picture to the open one.
        sel->setExpanded(true);
    } catch (const Vb::VbError &e) {
        // Nodes added before the error stay in the tree; the profile only chooses how the message
        // is worded.
        if (m_profile.numberedNavigateError)
            Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(e.number()) + QStringLiteral(" в пп Navigate")
                              + QStringLiteral("\r\n") + e.description(),
                          Boxes::vbCritical);
        else
            Boxes::MsgBox(e.description(), Boxes::vbCritical, QStringLiteral("Ошибка в пп Navigate"));
    }
}

QString FolderBrowser::GetNodeTreePath(Forms::Node *node) const
{
    // These kinds contribute their text even if a tag is set. Folders and files use the tag when
    // there is one: a folder shown as "Plans" with the tag "PLN01" under "C:" gives "C:\PLN01".
    static const QStringList byText = {QStringLiteral("Disk"),    QStringLiteral("CD"),     QStringLiteral("Floppy"),
                                       QStringLiteral("Generic"), QStringLiteral("Domain"), QStringLiteral("Server"),
                                       QStringLiteral("Group"),   QStringLiteral("AllNetwork"),
                                       QStringLiteral("Relative")};
    QStringList parts;
    for (Forms::Node *n = node; n; n = n->Parent()) {
        // A network node's tag is its ordinal, never a name.
        const QString tag = m_resources.contains(n) ? QString() : n->Tag().toString();
        parts.prepend(byText.contains(n->Image()) || tag.isEmpty() ? n->Text() : tag);
    }
    return parts.join(u'\\');
}

QString FolderBrowser::GetNodePath(Forms::Node *node) const
{
    if (!node)
        return {};
    QString p = GetNodeTreePath(node);
    // Everything above the server is cut off: in "Net\\\SRV\Docs" the three backslashes start at
    // index 3, and the text from index 4 is "\\SRV\Docs".
    const int triple = int(p.indexOf(QLatin1String("\\\\\\")));
    if (triple >= 0)
        p = p.mid(triple + 1);
    if (Root.isEmpty())
        return p;
    cQuenta &q = cQuenta::instance();
    if (!folderExists(Root))
        return {};
    // The tree path already begins with Root's own name, so only the parent is put in front:
    // "C:\Work\Proj" and "Proj\Docs" give "C:\Work\Proj\Docs".
    if (Root.size() > 3) {
        // Dir_parent changes its argument, so it works on a copy and Root keeps its value.
        QString r = Root;
        return q.PathAndSlash(q.Dir_parent(r)) + p;
    }
    // A drive root: the tree path begins with the root node's own text, the drive stands first.
    return q.PathAndSlash(Root.left(2)) + p.section(u'\\', 1);
}

void FolderBrowser::FindPath(const QString &path)
{
    if (path.startsWith(QLatin1String("\\\\")))
        return;
    try {
        const QStringList parts = path.split(u'\\');
        QString target = parts.first();
        int start = 1;
        Forms::Node *last = nullptr;
        for (int c = 0; c < parts.size(); ++c) {
            // The target grows by one component a round. "Work\Docs\Plans" is sought as "Work",
            // then "Work\Docs", then in full, and each match is loaded before the next round looks
            // for its child.
            if (c > 0)
                target = cQuenta::instance().PathAndSlash(target) + parts.at(c);
            Forms::Node *match = nullptr;
            // Counted anew in each round, because opening the previous match may have added nodes.
            const int count = m_tree->Nodes().Count();
            for (int i = start; i <= count; ++i) {
                Forms::Node *n = m_tree->Nodes().Item(i);
                // A link can have the same tree path as a real folder, and double-clicking one
                // would lead back into FindPath.
                if (n->Image() == QLatin1String("Relative"))
                    continue;
                if (GetNodeTreePath(n).compare(target, Qt::CaseInsensitive) == 0) {
                    match = n;
                    break;
                }
            }
            if (!match)
                break;  // the following components cannot match either
            // TreeView1_DblClick works on the selected node, so the selection has to come first.
            m_tree->setSelectedItem(match);
            if (match->Children() == 0)
                TreeView1_DblClick();
            match->setExpanded(true);
            // Children are added after their parent, so the next search can begin at this node
            // instead of at the top.
            start = match->Index();
            last = match;
        }
        // A path that matches only in part still brings its deepest match into view.
        if (last)
            last->EnsureVisible();
    } catch (const Vb::VbError &) {
    }
}

// --- the selection ----------------------------------------------------------------------------

void FolderBrowser::layoutFolderButtons(bool two)
{
    const double W = m_folderButtons->ButtonWidth();
    // The right edge stays in place. With a button width of 20, two buttons take 43 from the
    // frame's left; one takes 23 but starts 20 further right, so it also ends at 43. The stored
    // frame position is used because the current Left may already be shifted.
    m_folderButtons->setWidth(two ? 2.15 * W : 1.15 * W);
    m_folderButtons->setLeft(m_folderButtonsFrame + (two ? 0 : W));
}

void FolderBrowser::TreeView1_NodeClick(Forms::Node *N)
{
    if (!N)
        return;
    cQuenta &q = cQuenta::instance();
    // saveComments does nothing while the box is locked, so text set here cannot be taken for the
    // user's own edit.
    m_comments->setLocked(true);
    // Remembers whose comment is on show. saveComments writes to this node, even if the selection
    // has moved on since.
    m_detailsNode = N;
    // This path is for display only; disk access below goes through GetNodePath, which takes Root
    // into account.
    const QString P = cutAtPair(GetNodeTreePath(N));
    m_comments->setText({});
    Forms::Button *bNew = m_folderButtons->Buttons().Item(QStringLiteral("NewFolder"));
    Forms::Button *bDel = m_folderButtons->Buttons().Item(QStringLiteral("Delete"));
    const QString kind = N->Image();
    auto offer = [&](bool newFolder, bool del) {
        bNew->setVisible(newFolder);
        bDel->setVisible(del);
        // The bar disappears when neither button applies, and is laid out again only when it is
        // visible.
        m_folderButtons->setVisible(newFolder || del);
        if (newFolder || del)
            layoutFolderButtons(newFolder && del);
    };
    auto readComments = [&](const QString &folder) {
        QString text = q.ReadTextFile(q.PathAndSlash(folder) + QStringLiteral("dirinfo"));
        // One closing line break is removed unless the profile keeps it; text ending in two breaks
        // keeps the first.
        if (!m_profile.keepCommentBreak && text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        return text;
    };
    try {
        if (kDriveKinds.contains(kind)) {
            offer(true, false);
            m_path->setText(P.endsWith(u':') ? P + u'\\' : P);
            m_commentsLabel->setCaption(QStringLiteral("Метка диска:"));
            // Drives A and B are never asked for a label, and a CD only once its contents have
            // been loaded.
            if (!N->Text().isEmpty() && N->Text().at(0).toUpper() > u'B' && (kind != QLatin1String("CD") || N->Children() > 0))
                m_comments->setText(DriveList::volumeLabel(N->Text()));
        } else if (kFolderKinds.contains(kind)) {
            const QString F = GetNodePath(N);
            offer(true, !systemFolder(F));
            QString A, I;
            // Inside an archive there is no folder to create or delete and no comment file to
            // read, so the bar is hidden again.
            if (splitArchivePath(F, A, I))
                m_folderButtons->setVisible(false);
            else
                m_comments->setText(readComments(F));
            m_path->setText(P);
            m_commentsLabel->setCaption(m_profile.projectTree && m_profile.projectTree(Root) ? QStringLiteral("О проекте:")
                                                                                           : QStringLiteral("Комментарии:"));
        } else if (kNetKinds.contains(kind)) {
            offer(false, false);
            m_path->setText({});
            // A node without a stored resource, such as the AllNetwork one, yields an empty
            // comment.
            m_comments->setText(m_resources.value(N).lpComment);
            m_commentsLabel->setCaption(QStringLiteral("Комментарии:"));
        } else if (kind == QLatin1String("Relative")) {
            offer(false, false);
            QString R = folderName(Root);
            if (!N->Tag().toString().isEmpty() && !R.isEmpty())
                R += u'\\';
            // The path shown starts at Root's own name, while the comment below is read through
            // the full path of Root.
            m_path->setText(R + N->Tag().toString());
            m_comments->setText(readComments(q.PathAndSlash(Root) + N->Tag().toString()));
            m_commentsLabel->setCaption(QStringLiteral("О проекте:"));
        } else {
            offer(false, true);
            m_commentsLabel->setCaption(QStringLiteral("Комментарии:"));
            const QString diskName = N->Tag().toString().isEmpty() ? N->Text() : N->Tag().toString();
            if (diskName.contains(u'.') && q.Ext_file(diskName).compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0) {
                // A program is a self-extracting archive when the reader opened it as one or
                // finds an archive inside it.
                QString sfx;
                // A reader that has opened the file settles the matter, even when it found no
                // archive; embeddedKind is asked only if there is no reader.
                if (const int k = archiveIndex(GetNodePath(N)); k > 0) {
                    const BrowseArchive &r = *m_archives[size_t(k - 1)].reader;
                    sfx = r.IsArchive() ? r.kindExtension() : QString();
                } else if (browseArchives().embeddedKind) {
                    sfx = browseArchives().embeddedKind(GetNodePath(N));
                }
                if (!sfx.isEmpty()) {
                    m_path->setText(P);
                    m_comments->setText(sfx + QStringLiteral(" - SFX архив"));
                } else {
                    // The empty path disables the OK button below, so a program without an archive
                    // inside cannot be confirmed.
                    m_path->setText({});
                    m_comments->setText(QStringLiteral("Файл не является SFX-архивом"));
                }
            } else {
                m_path->setText(P);
            }
        }
    } catch (const Vb::VbError &) {
    }
    m_ok->setEnabled(!m_path->Text().isEmpty());
    // Taken before the box is unlocked, as the text saveComments compares with. These lines stand
    // outside the try block, so the box is unlocked even after a failed read.
    m_shownComment = m_comments->text();
    m_comments->setLocked(false);
}

// --- folder operations and comments ----------------------------------------------------------

void FolderBrowser::CreateFolderInSelected()
{
    if (m_tree->Nodes().Count() == 0)
        return;
    Forms::Node *N = m_tree->SelectedItem();
    // For other kinds the method only returns the focus to the tree.
    static const QStringList takes = {QStringLiteral("OpenFold"), QStringLiteral("CloseFold"),
                                      QStringLiteral("OpenFoldHidden"), QStringLiteral("CloseFoldHidden"),
                                      QStringLiteral("Disk"), QStringLiteral("Floppy")};
    if (N && takes.contains(N->Image())) {
        const QString P = GetNodePath(N);
        // A share names no drive letter: its readiness is that of the folder itself.
        const bool ready = P.startsWith(u'\\') ? Fso::FolderExists(P) : DriveList::isReady(P.left(1));
        if (!ready) {
            Boxes::MsgBox(QStringLiteral("Диск ") + P.left(1) + QStringLiteral(":") + QStringLiteral(" не готов!"),
                          Boxes::vbExclamation);
        } else {
            const QString name = Boxes::InputBox(QStringLiteral("Введите имя папки"),
                                                 QStringLiteral("Создание нового каталога"), QString());
            // Cancelling and entering nothing look the same here. The profile decides whether the
            // focus still goes back to the tree.
            if (name.isEmpty() && !m_profile.focusAfterNoName)
                return;
            auto table = nameTable();
            const qint32 pn = name.isEmpty() ? 0 : table->AddPath(P, false);
            QString diskName;
            if (!name.isEmpty() && table->CreateFolder(name, pn, diskName, P)) {
                N->setExpanded(true);
                if (N->Image() == QLatin1String("CloseFold"))
                    N->setImage(QStringLiteral("OpenFold"));
                else if (N->Image() == QLatin1String("CloseFoldHidden"))
                    N->setImage(QStringLiteral("OpenFoldHidden"));
                Forms::Node *n = m_tree->Nodes().Add(N, Forms::NodeCollection::tvwChild, {}, name,
                                                     QStringLiteral("CloseFold"), QStringLiteral("CloseFold"));
                // The tag is set only when the folder on disk got another name than the one
                // entered, so later paths use the real name.
                if (!diskName.isEmpty() && diskName != name)
                    n->setTag(diskName);
                m_tree->setSelectedItem(n);
                TreeView1_NodeClick(n);
            }
        }
    }
    m_tree->SetFocus();
}

void FolderBrowser::DeleteSelectedNode(int shift)
{
    if (m_tree->Nodes().Count() == 0)
        return;
    Forms::Node *N = m_tree->SelectedItem();
    const QString kind = N ? N->Image() : QString();
    // Only what the "Delete" button is offered for: no drive, network node, relative link,
    // system folder or folder inside an archive.
    const bool offered = N && !kNetKinds.contains(kind) && !kDriveKinds.contains(kind) && kind != QLatin1String("Relative");
    QString full = offered ? GetNodePath(N) : QString();
    QString A, I;
    // The first test must stay in front: for a refused node the path is empty and must not reach
    // the other two checks.
    if (!offered || systemFolder(full) || splitArchivePath(full, A, I)) {
        m_tree->SetFocus();
        return;
    }
    cQuenta &q = cQuenta::instance();
    const bool folder = kFolderKinds.contains(kind);
    const QString parent = q.Dir_parent(full);
    // Called with the parent folder before the deletion is tried, so it also runs when the object
    // is kept in the end. The deleted hook runs only after success.
    if (m_profile.deleting)
        m_profile.deleting(parent);
    auto table = nameTable();
    const qint32 pn = table->AddPath(parent, false);
    const QString tag = N->Tag().toString();
    auto split = [&q](const QString &name, QString &part, QString &ext) {
        part = name.contains(u'.') ? q.file_name(name) : name;
        ext = name.contains(u'.') ? q.Ext_file(name) : QString();
    };
    QString shown = N->Text(), shownExt, disk = tag.isEmpty() ? N->Text() : tag, diskExt;
    // A dot in a folder's name does not begin an extension, so only files are split. A file shown
    // as "Report.txt" with the tag "rep01.txt" gives "Report" and "rep01", each with "txt".
    if (!folder) {
        split(N->Text(), shown, shownExt);
        split(tag.isEmpty() ? N->Text() : tag, disk, diskExt);
    }
    // Without a tag the shown name is the disk name, so there is no table entry to look for and 0
    // is passed on.
    const qint32 item = tag.isEmpty() || pn <= 0 ? 0 : table->FindItemNumber(shown, shownExt, disk, diskExt, pn, folder ? 1 : 0);
    const QString objectPath = q.PathAndSlash(parent) + disk + (diskExt.isEmpty() ? QString() : u'.' + diskExt);
    // Without Shift the file operation asks the system's question and moves the object to the Trash.
    if (table->DeleteFSO(item, objectPath, shift == 1 ? 1 : 0)) {
        if (m_profile.deleted)
            m_profile.deleted(objectPath, folder, shift);
        // Both places that may still hold this node pointer are cleared before the node is
        // removed.
        if (m_detailsNode == N)
            m_detailsNode = nullptr;
        m_resources.remove(N);
        m_tree->Nodes().Remove(N->Index());
    }
    m_tree->SetFocus();
}

void FolderBrowser::saveComments()
{
    // Covers a call before bindControls, one while the details are being filled, and text that has
    // not changed since it was shown.
    if (!m_comments || m_comments->locked() || m_comments->text() == m_shownComment)
        return;
    Forms::Node *N = m_detailsNode;
    // Empty after releaseTree, or after the node on show was deleted, when the text no longer
    // belongs to anything.
    if (!N)
        return;
    cQuenta &q = cQuenta::instance();
    const QString kind = N->Image();
    if (kFolderKinds.contains(kind) || kind == QLatin1String("Relative")) {
        const QString F = kind == QLatin1String("Relative") ? q.PathAndSlash(Root) + N->Tag().toString() : GetNodePath(N);
        // If the folder is gone, nothing is written and the remembered text stays as it was.
        if (!folderExists(F))
            return;
        ProjectComments::write(q.PathAndSlash(F) + QStringLiteral("dirinfo"), m_comments->text());
        // With this setting a second call without further edits writes nothing. Otherwise the text
        // still differs from the remembered one and is written again.
        if (m_profile.rememberSavedComment)
            m_shownComment = m_comments->text();
    }
    // A drive's label: renaming a volume is left to the system's own tools.
}

} // namespace Quenta
