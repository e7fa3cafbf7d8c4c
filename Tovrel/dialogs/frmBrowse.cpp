#include "Tovrel/dialogs/frmBrowse.h"

#include "Druve/ArcFileTable.h"
#include "Glimra/MakeGlimra.h"
#include "Druve/ArcViewControl.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/DriveList.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/dialogs/modLAN.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <algorithm>

namespace Dialogs {

namespace {

const QStringList kFolderKinds = {QStringLiteral("CloseFold"), QStringLiteral("OpenFold"),
                                  QStringLiteral("CloseFoldHidden"), QStringLiteral("OpenFoldHidden")};
const QStringList kDriveKinds = {QStringLiteral("Disk"), QStringLiteral("CD"), QStringLiteral("Floppy")};
const QStringList kNetKinds = {QStringLiteral("Generic"), QStringLiteral("Domain"), QStringLiteral("Server"),
                               QStringLiteral("Group"), QStringLiteral("AllNetwork"), QStringLiteral("Printer")};
const QString kAllNetwork = QStringLiteral("Вся сеть");

struct FilterButton {
    const char *key;
    const char *picture;
    const char *tip;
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
    {"mPack", "mPack", "Показывать Пачки писем", &panelFiltr::ShowMailPacks},
    {"Mail", "Mail", "Показывать письма", &panelFiltr::ShowMailFolders},
    {"User", "User", "Показывать персоны Адресной книги", &panelFiltr::ShowUsers},
    {"Org", "Org", "Показать организации", &panelFiltr::ShowOrgs},
    {"ApplyFiltr", "ApplyFiltr", "Применить фильтр", nullptr},
};

bool hiddenOrSystem(const QString &windowsPath)
{
    try {
        return (Files::GetAttr(windowsPath) & (Files::vbHidden | Files::vbSystem)) != 0;
    } catch (const Vb::VbError &) {
        return false;
    }
}

Forms::Picture colored(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return Forms::Picture(p);
}

QStringList sortedNames(QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// The archive reader's tree view over the browser's tree: the selected node and the nodes the
// reader adds are numbered from 1 in the order the reader first meets them.
class BrowseArcTree : public ArcTreeView {
public:
    BrowseArcTree(Forms::TreeView *tree, Forms::Form *form) : m_tree(tree), m_form(form) {}
    void setWaitPointer(bool wait) override { m_form->setMousePointer(wait ? 11 : 0); }
    int selectedNode() const override
    {
        Forms::Node *sel = m_tree->SelectedItem();
        if (!sel)
            return 0;
        for (size_t i = 0; i < m_nodes.size(); ++i)
            if (m_nodes[i] == sel)
                return int(i) + 1;
        m_nodes.push_back(sel);
        return int(m_nodes.size());
    }
    int addChild(int parent, const QString &text, const QString &image, const QString &selectedImage) override
    {
        if (parent < 1 || parent > int(m_nodes.size()) || m_nodes[size_t(parent - 1)] != m_tree->SelectedItem())
            return 0;  // only the node being opened takes children
        Forms::Node *n = m_tree->Nodes().Add(m_nodes[size_t(parent - 1)], Forms::NodeCollection::tvwChild, {}, text,
                                             image, selectedImage);
        m_nodes.push_back(n);
        return int(m_nodes.size());
    }

private:
    Forms::TreeView *m_tree;
    Forms::Form *m_form;
    mutable std::vector<Forms::Node *> m_nodes;
};

QString ArcTypeName(Archive a)
{
    switch (a) {
    case Archive::zip:
        return QStringLiteral("zip");
    case Archive::rar:
        return QStringLiteral("rar");
    case Archive::arj:
        return QStringLiteral("arj");
    case Archive::cab:
        return QStringLiteral("cab");
    }
    return {};
}

// The archive file on the way of a path and the path inside it.
bool SplitArchivePath(const QString &path, QString &arcFile, QString &inner)
{
    ArcFileTable t;
    return t.isArcComplexPath(path, arcFile, inner) && !inner.isEmpty();
}

// Offset of an archive inside a program file (0: none).
qint32 DetectSfxArchive(const QString &path, Archive &type)
{
    ArcFileTable t;
    qint32 offset = 0;
    t.FindHeader(path, offset, type);
    return offset;
}

} // namespace

frmBrowse &frmBrowse::instance()
{
    static QPointer<frmBrowse> one;
    if (!one)
        one = new frmBrowse;
    return *one;
}

frmBrowse::frmBrowse(QWidget *owner) : Forms::Form(QStringLiteral("frmBrowse"), owner)
{
    setCaption(QStringLiteral("Выбор папки"));
    setWidth(7515);
    setHeight(4680);
    setKeyPreview(true);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    const char *keys[] = {"CloseFold", "OpenFold", "CloseFoldHidden", "OpenFoldHidden", "Generic", "AllNetwork",
                          "Domain", "Group", "Server", "Disk", "CD", "Floppy", "Relative", "File", "File?h",
                          "Printer", ".zip", ".rar", ".cab", ".arj", "lt"};
    for (const char *k : keys)
        ImageList1->Add(QString::fromLatin1(k), colored(Qt::yellow));
    TreeView1 = new Forms::TreeView(this, QStringLiteral("TreeView1"));
    TreeView1->Move(0, 0, 7555, 3075);
    TreeView1->setImageList(ImageList1);
    Label1 = new Forms::Label(this, QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Путь:"));
    Label1->Move(120, 3180, 500, 255);
    txtPath = new Forms::TextBox(this, QStringLiteral("txtPath"));
    txtPath->Move(1380, 3120, 6075, 315);
    Picture3 = new Forms::PictureBox(this, QStringLiteral("Picture3"));
    Picture3->Move(630, 3120, 735, 375);
    Toolbar2 = new Forms::Toolbar(Picture3, QStringLiteral("Toolbar2"));
    Toolbar2->Buttons().Add(0, QStringLiteral("NewFolder"))->setToolTipText(QStringLiteral("Новая папка (F7)"));
    Toolbar2->Buttons().Add(0, QStringLiteral("Delete"))
        ->setToolTipText(QStringLiteral("Удалить в корзину (Del, F8)"));
    lblComments = new Forms::Label(this, QStringLiteral("lblComments"));
    lblComments->setCaption(QStringLiteral("Комментарии:"));
    lblComments->Move(60, 3480, 1300, 255);
    txtDirinfo = new QPlainTextEdit(client());
    txtDirinfo->setObjectName(QStringLiteral("txtDirinfo"));
    txtDirinfo->setToolTip(QStringLiteral("Описание текущего объекта"));
    txtDirinfo->installEventFilter(this);
    setDirinfoGeometry(1380, 3480, 5115, 795);
    cmdOK = new Forms::CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(6540, 3480, 975, 375);
    cmdCancel = new Forms::CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(6540, 3900, 975, 375);
    lblFiltr = new Forms::Label(this, QStringLiteral("lblFiltr"));
    lblFiltr->setCaption(QStringLiteral("Фильтр:"));
    Picture2 = new Forms::PictureBox(this, QStringLiteral("Picture2"));
    Picture2->Move(1380, 4320, 5115, 390);
    txtTemplate = new Forms::TextBox(Picture2, QStringLiteral("txtTemplate"));
    txtTemplate->setText(QStringLiteral("*.*"));
    txtTemplate->setToolTipText(QStringLiteral("Шаблон имени файлов"));
    txtTemplate->Move(0, 0, 915, 330);
    Toolbar1 = new Forms::Toolbar(Picture2, QStringLiteral("Toolbar1"));
    Toolbar1->Move(930, 0);
    for (const FilterButton &b : kFilterButtons) {
        Forms::Button *button = Toolbar1->Buttons().Add(0, QString::fromLatin1(b.key), {},
                                                        b.field ? Forms::Button::tbrCheck : Forms::Button::tbrDefault);
        button->setToolTipText(QString::fromUtf8(b.tip));
    }
    Forms::Menu *mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    mnuPop->setVisible(false);
    mnuPopResize = AddMenu(QStringLiteral("mnuPopResize"), QStringLiteral("Развернуть    F11"), mnuPop);
    mnuPopOK = AddMenu(QStringLiteral("mnuPopOK"), QStringLiteral("OK                   Shift+Enter"), mnuPop);

    connect(this, &Forms::Form::Load, this, &frmBrowse::onLoad);
    connect(this, &Forms::Form::Activate, this, &frmBrowse::onActivate);
    connect(this, &Forms::Form::Resize, this, &frmBrowse::onResize);
    connect(this, &Forms::Form::QueryUnload, this, &frmBrowse::onQueryUnload);
    connect(this, &Forms::Form::KeyDown, this, &frmBrowse::onKeyDown);
    connect(cmdOK, &Forms::CommandButton::Click, this, &frmBrowse::cmdOK_Click);
    connect(cmdCancel, &Forms::CommandButton::Click, this, &frmBrowse::cmdCancel_Click);
    connect(mnuPopResize, &Forms::Menu::Click, this, &frmBrowse::sizeToggle);
    connect(mnuPopOK, &Forms::Menu::Click, this, [this] {
        int key = Forms::vbKeyReturn;
        onKeyDown(key, 1);
    });
    connect(TreeView1, &Forms::TreeView::DblClick, this, &frmBrowse::TreeView1_DblClick);
    connect(TreeView1, &Forms::TreeView::NodeClick, this, [this](Forms::Node *n) { showDetails(n); });
    connect(TreeView1, &Forms::TreeView::Expand, this, [](Forms::Node *n) {
        const QString img = n->Image();
        if (img == QLatin1String("CloseFold") || img == QLatin1String("CloseFoldHidden")) {
            const QString open = img == QLatin1String("CloseFold") ? QStringLiteral("OpenFold")
                                                                   : QStringLiteral("OpenFoldHidden");
            n->setImage(open);
            n->setSelectedImage(open);
        }
    });
    connect(TreeView1, &Forms::TreeView::Collapse, this, [](Forms::Node *n) {
        const QString img = n->Image();
        if (img == QLatin1String("OpenFold") || img == QLatin1String("OpenFoldHidden")) {
            const QString closed = img == QLatin1String("OpenFold") ? QStringLiteral("CloseFold")
                                                                    : QStringLiteral("CloseFoldHidden");
            n->setImage(closed);
            n->setSelectedImage(closed);
        }
    });
    connect(TreeView1, &Forms::TreeView::BeforeLabelEdit, this, [](int &Cancel) { Cancel = 1; });
    connect(TreeView1, &Forms::TreeView::AfterLabelEdit, this, [](int &Cancel, QString &) { Cancel = 1; });
    connect(TreeView1, &Forms::TreeView::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyReturn && Shift == 0)
            TreeView1_DblClick();
    });
    connect(TreeView1, &Forms::TreeView::MouseUp, this, [this, mnuPop](int Button, int Shift, double x, double y) {
        if (Button == Forms::vbRightButton && Shift == 0)
            PopupMenu(mnuPop);
    });
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });
    connect(Toolbar2, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        if (b->Key() == QLatin1String("NewFolder"))
            newFolder();
        else if (b->Key() == QLatin1String("Delete"))
            DeleteSelectedObject(0);
    });
}

frmBrowse::~frmBrowse() = default;

bool frmBrowse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDirinfo && event->type() == QEvent::FocusOut)
        saveComment();
    return Forms::Form::eventFilter(watched, event);
}

void frmBrowse::onLoad()
{
    m_archives.clear();
    m_archivePaths.clear();
    m_archiveViews.clear();
    Toolbar1->setImageList(shell().ImageListFiltr());
    if (shell().themed()) {
        cQuenta &q = cQuenta::instance();
        const std::pair<const char *, int> library[] = {{"AllNetwork", 2}, {"Domain", 3}};
        for (const auto &[key, number] : library) {
            QImage icon;
            const QString k = QString::fromLatin1(key);
            if (q.Get32bitIcon(number, IconSize::Icon16, icon) && !icon.isNull()) {
                const int at = ImageList1->IndexOf(k);
                ImageList1->Remove(at);
                ImageList1->Add(at, k, Forms::Picture(QPixmap::fromImage(icon)));
            }
        }
        try {
            MakeGlimra::instance().MakeXPToolbar(Toolbar1);
            MakeGlimra::instance().MakeXPToolbar(Toolbar2);
        } catch (...) {
        }
    }
    if (Forms::ImageList *pictures = Toolbar1->imageList()) {
        for (const FilterButton &b : kFilterButtons)
            if (pictures->Exists(QString::fromLatin1(b.picture)))
                Toolbar1->Buttons().Item(QString::fromLatin1(b.key))->setImage(QString::fromLatin1(b.picture));
    }
}

void frmBrowse::onActivate()
{
    ShellVars &v = shell().vars();
    const bool projectTree = Root == v.prj;
    for (const char *k : {"Work", "Plans", "Relative", "Package", "mPack", "Mail", "User", "Org"})
        Toolbar1->Buttons().Item(QString::fromLatin1(k))->setVisible(projectTree);
    Toolbar1->Buttons().Item(QStringLiteral("UseTemplSubfld"))->setVisible(!projectTree);

    auto allOn = [this](bool subfolders, bool users) {
        m_filtr.ShowFolders = m_filtr.ShowWorks = m_filtr.ShowRelatives = m_filtr.ShowPlans = true;
        m_filtr.ShowPackages = m_filtr.ShowFiles = m_filtr.UseTemplate = true;
        if (subfolders)
            m_filtr.UseTemplateForSubfolders = true;
        m_filtr.ShowMailPacks = m_filtr.ShowMailFolders = m_filtr.ShowOrgs = true;
        if (users)
            m_filtr.ShowUsers = true;
        m_filtr.Template = QStringLiteral("*.*");
    };
    if (Root.compare(v.prj, Qt::CaseInsensitive) == 0 && !v.prj.isEmpty()) {
        if (!v.Par_dir.isEmpty()) {
            allOn(false, true);
        } else {
            const bool keep = m_filtr.UseTemplateForSubfolders;
            m_filtr = v.filters[0];
            m_filtr.UseTemplateForSubfolders = keep;
        }
    } else {
        const int panel = panelNumber == 0 ? 1 : panelNumber;
        if (panel == 1 && v.Par_dir.isEmpty())
            allOn(true, true);
        else if (panel == 1 || (panel == 4 && v.Frame2Visible))
            m_filtr = v.filters[panel - 1];
        else if (panel == 4)
            allOn(true, false);
    }
    txtTemplate->setText(m_filtr.Template);
    Toolbar1_ButtonClick(QStringLiteral("ApplyFiltr"));
    onResize();
    try {
        TreeView1_DblClick();
        if (!Path.isEmpty())
            FindPath(Path);
        TreeView1->SetFocus();
        showDetails(TreeView1->SelectedItem());
    } catch (...) {
    }
}

void frmBrowse::cmdOK_Click()
{
    OKFlag = true;
    cFlag = false;
    Path = txtPath->Text();
    Hide();
}

void frmBrowse::cmdCancel_Click()
{
    cFlag = true;
    OKFlag = false;
    Hide();
}

void frmBrowse::onQueryUnload(int &, int)
{
    saveComment();
    if (!OKFlag)
        cFlag = true;
    panelNumber = 0;
    ShowArchives = false;
    ShowPrinters = false;
    m_archives.clear();
    m_archivePaths.clear();
    m_archiveViews.clear();
    m_resources.clear();
    m_detailsNode = nullptr;
    TreeView1->Nodes().Clear();
}

void frmBrowse::sizeToggle()
{
    if (WindowState() == Forms::vbNormal) {
        setWindowStateValue(Forms::vbMaximized);
        mnuPopResize->setCaption(QStringLiteral("Нормальный размер"));
    } else if (WindowState() == Forms::vbMaximized) {
        setWindowStateValue(Forms::vbNormal);
        mnuPopResize->setCaption(QStringLiteral("Развернуть"));
    }
}

void frmBrowse::onKeyDown(int &KeyCode, int Shift)
{
    const int F7 = Forms::vbKeyF1 + 6;
    const int F8 = Forms::vbKeyF1 + 7;
    const int F11 = Forms::vbKeyF1 + 10;
    if (KeyCode == F11 && Shift == 0) {
        sizeToggle();
        KeyCode = 0;
    } else if (KeyCode == Forms::vbKeyReturn && Shift == 1) {
        if (cmdOK->isEnabled())
            cmdOK_Click();
        KeyCode = 0;
    } else if (KeyCode == F7) {
        newFolder();
        KeyCode = 0;
    } else if (KeyCode == F8 || (KeyCode == Forms::vbKeyDelete && !txtPath->hasFocus() && !txtDirinfo->hasFocus() &&
                                 !txtTemplate->hasFocus())) {
        DeleteSelectedObject(Shift);
        KeyCode = 0;
    }
}

void frmBrowse::setDirinfoGeometry(double left, double top, double width, double height)
{
    txtDirinfo->setGeometry(Forms::Twips::toPixelsX(left), Forms::Twips::toPixelsY(top), Forms::Twips::toPixelsX(std::max(0.0, width)),
                            Forms::Twips::toPixelsY(std::max(0.0, height)));
}

void frmBrowse::onResize()
{
    const double dirBottom = Forms::Twips::fromPixelsY(txtDirinfo->geometry().y() + txtDirinfo->height());
    double room = dirBottom - (TreeView1->Top() + TreeView1->Height()) + 30;
    Picture2->setVisible(panelNumber != 0);
    lblFiltr->setVisible(panelNumber != 0);
    if (panelNumber != 0)
        room += Picture2->Height();
    const double treeH = ScaleHeight() - room;
    if (treeH < 0)
        return;  // a window too small for the tree: the layout stays as it was
    TreeView1->setHeight(treeH);
    TreeView1->setWidth(ScaleWidth());
    Label1->setTop(treeH + 105);
    txtPath->setTop(treeH + 45);
    txtPath->setWidth(std::max(0.0, Width() - txtPath->Left() - 135));
    cmdCancel->setLeft(txtPath->Left() + txtPath->Width() - cmdCancel->Width());
    cmdOK->setLeft(cmdCancel->Left());
    const double dirLeft = Forms::Twips::fromPixelsX(txtDirinfo->geometry().x());
    const double dirTop = txtPath->Top() + txtPath->Height() + 45;
    const double dirW = std::max(0.0, cmdCancel->Left() - dirLeft - 120);
    lblComments->setTop(dirTop);
    setDirinfoGeometry(dirLeft, dirTop, dirW, 795);
    Picture2->setTop(dirTop + 795 + 45);
    Picture2->setWidth(dirW);
    Toolbar1->setWidth(Toolbar1_v_width() + 30);
    txtTemplate->setWidth(std::max(0.0, Picture2->Width() - Toolbar1->Width() - 45));
    Toolbar1->setLeft(txtTemplate->Width() + 30);
    cmdOK->setTop(dirTop);
    cmdCancel->setTop(cmdOK->Top() + cmdOK->Height() + 60);
    lblFiltr->setTop(Picture2->Top());
    Picture3->setTop(Label1->Top() - 60);
}

double frmBrowse::Toolbar1_v_width() const
{
    int visible = 0;
    for (int i = 1; i <= Toolbar1->Buttons().Count(); ++i)
        if (Toolbar1->Buttons().Item(i)->Visible())
            ++visible;
    return std::round(visible * Toolbar1->ButtonWidth());
}

void frmBrowse::Toolbar1_ButtonClick(const QString &key)
{
    for (const FilterButton &b : kFilterButtons)
        if (b.field && key == QLatin1String(b.key))
            m_filtr.*(b.field) = !(m_filtr.*(b.field));
    for (const FilterButton &b : kFilterButtons)
        if (b.field)
            Toolbar1->Buttons().Item(QString::fromLatin1(b.key))->setValue(m_filtr.*(b.field) ? 1 : 0);
}

// --- Tree -----------------------------------------------------------------------------------

void frmBrowse::addDriveNodes()
{
    for (const DriveInfo &d : DriveList::drives()) {
        if (TreeView1->Nodes().Find(d.name))
            continue;
        Forms::Node *n = TreeView1->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, d.name, d.name, d.kind, d.kind);
        (void)n;
    }
}

void frmBrowse::buildTopLevel()
{
    cQuenta &q = cQuenta::instance();
    if (Root.isEmpty()) {
        addDriveNodes();
        QList<NetResource> top;
        int enumError = 0;
        if (network().openEnum(NetResource{}, top, enumError) == 0)
            TreeView1->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, kAllNetwork, kAllNetwork,
                                   QStringLiteral("AllNetwork"), QStringLiteral("AllNetwork"));
        return;
    }
    if (Root.contains(QLatin1String("\\\\")))
        modLAN::Connect(Root, QString());
    if (!Fso::FolderExists(Root))
        return;
    const QString kind = hiddenOrSystem(Root) ? QStringLiteral("CloseFoldHidden") : QStringLiteral("CloseFold");
    QString rootName = Fso::GetFileName(Root);
    Forms::Node *n = TreeView1->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, QStringLiteral("Root"), rootName,
                                            kind, kind);
    QString parentPath = Root;
    const QString parent = q.Dir_parent(parentPath);
    NewNameTable table;
    const qint32 pn = table.AddPath(parent);
    QString newName, newExt;
    qint32 item = 0;
    if (pn > 0 && table.FindNewName(rootName, {}, qint16(pn), qint16(каталог), newName, newExt, item)) {
        n->setText(newName);
        n->setTag(rootName);
    }
    TreeView1->setSelectedItem(n);
    TreeView1->SetFocus();
    Navigate(Root);
}

QString frmBrowse::fileIconKey(const QString &folder, const QString &name)
{
    cQuenta &q = cQuenta::instance();
    const QString ext = q.Ext_file(name).toLower();
    static const QStringList own = {QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("lnk"),
                                    QStringLiteral("pif"), QStringLiteral("ico"), QString()};
    QString key = own.contains(ext) ? name : QStringLiteral(".") + ext;
    if (ImageList1->Exists(key))
        return key;
    const QString full = q.PathAndSlash(folder) + name;
    const bool hidden = hiddenOrSystem(full);
    if (hidden)
        key += QStringLiteral("?h");
    QImage icon;
    if (!ImageList1->Exists(key) && q.Icon_Extract2(full, icon, IconSize::Icon16, 0, hidden) && !icon.isNull()) {
        ImageList1->Add(key, Forms::Picture(QPixmap::fromImage(icon)));
        return key;
    }
    return hidden ? QStringLiteral("File?h") : QStringLiteral("File");
}

void frmBrowse::Navigate(const QString &folderPath)
{
    cQuenta &q = cQuenta::instance();
    Forms::Node *sel = TreeView1->SelectedItem();
    const QString folder = q.PathAndSlash(folderPath);
    if (!sel || !Fso::FolderExists(folder) || sel->Children() > 0)
        return;
    const QString native = WinPath::toNative(folder);
    const QFileInfo info(native);
    if (!info.isReadable() || !info.isExecutable())
        return;  // access denied: no children, no message
    try {
        QDir dir(native);
        const QDir::Filters common = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QStringList subs;
        for (const QString &n : dir.entryList(QDir::Dirs | common, QDir::Unsorted)) {
            const QString name = WinPath::nameFromNative(n);
            if (!ShowHidden && hiddenOrSystem(folder + name))
                continue;
            subs << name;
        }
        NewNameTable table;
        const qint32 pn = table.AddPath(folder);
        const bool hasTable = pn > 0 && table.ListCount() > 0;
        for (const QString &name : sortedNames(subs)) {
            const QString kind =
                hiddenOrSystem(folder + name) ? QStringLiteral("CloseFoldHidden") : QStringLiteral("CloseFold");
            Forms::Node *n =
                TreeView1->Nodes().Add(sel, Forms::NodeCollection::tvwChild, {}, name, kind, kind);
            QString newName, newExt;
            qint32 item = 0;
            if (hasTable && table.FindNewName(name, {}, qint16(pn), qint16(каталог), newName, newExt, item)) {
                n->setText(newName);
                n->setTag(name);
            }
        }
        if (!shell().vars().prj.isEmpty() && Root.compare(shell().vars().prj, Qt::CaseInsensitive) == 0) {
            Relatives rel;
            rel.Read(folderPath);
            rel.Sort();
            for (qint32 i = 1; i <= rel.ListCount(); ++i) {
                const Relative r = rel.Listitems(i);
                Forms::Node *n = TreeView1->Nodes().Add(sel, Forms::NodeCollection::tvwChild, {}, r.Name,
                                                        QStringLiteral("Relative"), QStringLiteral("Relative"));
                n->setTag(r.Path);
            }
        }
        if (ShowFiles || ShowArchives) {
            QStringList files;
            for (const QString &n : dir.entryList(QDir::Files | common, QDir::Unsorted)) {
                const QString name = WinPath::nameFromNative(n);
                if (!ShowFiles) {
                    const QString ext = q.Ext_file(name).toLower();
                    Archive type = Archive::zip;
                    const bool arc = ext == QLatin1String("zip") || ext == QLatin1String("rar") ||
                                     ext == QLatin1String("arj") || ext == QLatin1String("cab") ||
                                     (ext == QLatin1String("exe") && DetectSfxArchive(folder + name, type) >= 1);
                    if (!arc)
                        continue;
                }
                files << name;
            }
            for (const QString &name : sortedNames(files)) {
                const QString key = fileIconKey(folder, name);
                Forms::Node *n = TreeView1->Nodes().Add(sel, Forms::NodeCollection::tvwChild, {}, name, key, key);
                QString newName, newExt;
                qint32 item = 0;
                if (hasTable && table.FindNewName(q.file_name(name), q.Ext_file(name), qint16(pn), qint16(файл),
                                                  newName, newExt, item)) {
                    n->setText(newExt.isEmpty() ? newName : newName + u'.' + newExt);
                    n->setTag(name);
                }
            }
        }
        sel->setExpanded(true);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(e.description(), Boxes::vbCritical, QStringLiteral("Ошибка в пп Navigate"));
    }
}

QString frmBrowse::NodePath(Forms::Node *node) const
{
    static const QStringList byText = {QStringLiteral("Disk"),    QStringLiteral("CD"),     QStringLiteral("Floppy"),
                                       QStringLiteral("Generic"), QStringLiteral("Domain"), QStringLiteral("Server"),
                                       QStringLiteral("Group"),   QStringLiteral("AllNetwork"),
                                       QStringLiteral("Relative")};
    QStringList parts;
    for (Forms::Node *n = node; n; n = n->Parent()) {
        const QString tag = m_resources.contains(n) ? QString() : n->Tag().toString();
        parts.prepend(byText.contains(n->Image()) || tag.isEmpty() ? n->Text() : tag);
    }
    return parts.join(u'\\');
}

QString frmBrowse::GetNodePath(Forms::Node *CurNode)
{
    if (!CurNode)
        return {};
    QString p = NodePath(CurNode);
    const int triple = int(p.indexOf(QLatin1String("\\\\\\")));
    if (triple >= 0)
        p = p.mid(triple + 1);
    if (Root.isEmpty())
        return p;
    cQuenta &q = cQuenta::instance();
    if (!Fso::FolderExists(q.PathAndSlash(Root)))
        return {};
    if (Root.size() > 3) {
        QString r = Root;
        return q.PathAndSlash(q.Dir_parent(r)) + p;
    }
    // A drive root: the node path begins with the root node's own text, which is empty.
    return q.PathAndSlash(Root.left(2)) + p.section(u'\\', 1);
}

int frmBrowse::FindPath(const QString &path)
{
    if (path.startsWith(QLatin1String("\\\\")))
        return 0;
    try {
        const QStringList parts = path.split(u'\\');
        QString target = parts.first();
        int start = 1;
        Forms::Node *last = nullptr;
        for (int c = 0; c < parts.size(); ++c) {
            if (c > 0)
                target = cQuenta::instance().PathAndSlash(target) + parts.at(c);
            Forms::Node *match = nullptr;
            for (int i = start; i <= TreeView1->Nodes().Count(); ++i) {
                Forms::Node *n = TreeView1->Nodes().Item(i);
                if (n->Image() == QLatin1String("Relative"))
                    continue;
                if (NodePath(n).compare(target, Qt::CaseInsensitive) == 0) {
                    match = n;
                    break;
                }
            }
            if (!match)
                break;  // the following components cannot match either
            TreeView1->setSelectedItem(match);
            if (match->Children() == 0)
                TreeView1_DblClick();
            match->setExpanded(true);
            start = match->Index();
            last = match;
        }
        if (last)
            last->EnsureVisible();
    } catch (...) {
    }
    return 0;
}

QString frmBrowse::strImage(quint32 dwDisplayType, quint32 dwType)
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
    case 3:
        return dwType == 1 ? QStringLiteral("Disk") : dwType == 2 ? QStringLiteral("Printer") : QStringLiteral("Generic");
    default:
        return {};
    }
}

int frmBrowse::archiveIndex(const QString &path) const
{
    for (size_t i = 0; i < m_archives.size(); ++i)
        if (m_archivePaths[i].compare(path, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

void frmBrowse::enumerate(Forms::Node *node, const NetResource &container)
{
    QList<NetResource> list;
    int enumError = 0;
    if (network().openEnum(container, list, enumError) != 0) {
        addDriveNodes();
        showDetails(node);
        return;
    }
    int count = 0;
    for (const NetResource &r : list) {
        if (r.lpRemoteName.isEmpty())
            break;
        ++count;
        const QString K = strImage(r.dwDisplayType, r.dwType);
        QString T = r.lpRemoteName;
        if ((K == QLatin1String("Disk") || K == QLatin1String("Printer")) && T.contains(u'\\'))
            T = T.mid(T.lastIndexOf(u'\\') + 1);
        if (K != QLatin1String("Printer") || ShowPrinters) {
            Forms::Node *n = TreeView1->Nodes().Add(node, Forms::NodeCollection::tvwChild, {}, T, K, K);
            node->setExpanded(true);
            n->setTag(count);
            m_resources.insert(n, r);
        }
    }
    if (enumError != 0)
        Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(enumError) + QStringLiteral("при обзоре сети!"),
                      Boxes::vbOKOnly);
}

void frmBrowse::TreeView1_DblClick()
{
    setMousePointer(11);
    struct Restore {
        frmBrowse *f;
        ~Restore() { f->setMousePointer(0); }
    } restore{this};
    if (TreeView1->Nodes().Count() == 0) {
        buildTopLevel();
        return;
    }
    Forms::Node *N = TreeView1->SelectedItem();
    if (!N || N->Children() > 0)
        return;
    const QString kind = N->Image();
    cQuenta &q = cQuenta::instance();
    auto readFolder = [&](bool reportFailure) {
        const QString L = GetNodePath(N);
        lPath = L;
        const bool remote = L.startsWith(QLatin1String("\\\\"));
        if (remote && modLAN::Connect(L, QString()) != 0) {
            if (reportFailure)
                Boxes::MsgBox(QStringLiteral("Не удалось подключиться к ресурсу") + QStringLiteral("\r\n") + L,
                              Boxes::vbCritical);
            return;
        }
        Navigate(L);
        showDetails(N);
        if (remote)
            modLAN::Disconnect(L, false);
    };
    if (kind == QLatin1String("AllNetwork")) {
        enumerate(N, NetResource{});
    } else if (kind == QLatin1String("Generic") || kind == QLatin1String("Domain") || kind == QLatin1String("Server") ||
               kind == QLatin1String("Group")) {
        enumerate(N, m_resources.value(N));
    } else if (kind == QLatin1String("Printer") || kind == QLatin1String("File")) {
        return;
    } else if (kDriveKinds.contains(kind)) {
        readFolder(true);
    } else if (kFolderKinds.contains(kind)) {
        const QString L = GetNodePath(N);
        lPath = L;
        QString A, I;
        if (SplitArchivePath(L, A, I)) {
            const int k = archiveIndex(A);
            if (k == 0)
                return;
            m_archives[size_t(k - 1)]->CurrentDir(I);
            if (N->Children() > 0)
                N->setExpanded(true);
            return;
        }
        readFolder(false);
    } else if (kind == QLatin1String("Relative")) {
        QString R = Fso::FolderExists(Root) ? Fso::GetFileName(Root) : QString();
        if (!N->Tag().toString().isEmpty())
            R = q.PathAndSlash(R);
        FindPath(R + N->Tag().toString());
    } else {
        const QString A = GetNodePath(N);
        if (archiveIndex(A) > 0)
            return;
        auto table = std::make_unique<ArcFileTable>();
        table->setAPath(QString());
        table->setFtitle(N->Tag().toString().isEmpty() ? N->Text() : N->Tag().toString());
        ArcFileTable *t = table.get();
        m_archives.push_back(std::move(table));
        m_archivePaths.push_back(A);
        m_archiveViews.push_back(std::make_unique<BrowseArcTree>(TreeView1, this));
        t->ReadList(A, m_archiveViews.back().get());
        if (N->Children() > 0)
            N->setExpanded(true);
        showDetails(N);
    }
}

// --- Details --------------------------------------------------------------------------------

void frmBrowse::layoutToolbar2(bool two)
{
    const double W = Toolbar2->ButtonWidth();
    Toolbar2->setWidth(two ? 2.15 * W : 1.15 * W);
    Toolbar2->setLeft(0);
}

void frmBrowse::showDetails(Forms::Node *N)
{
    if (!N)
        return;
    cQuenta &q = cQuenta::instance();
    txtDirinfo->setReadOnly(true);
    m_detailsNode = N;
    auto cutAtPair = [](QString p) {
        const int pair = int(p.lastIndexOf(QLatin1String("\\\\")));
        return pair >= 0 ? p.mid(pair) : p;
    };
    QString P = cutAtPair(NodePath(N));
    txtDirinfo->setPlainText({});
    Forms::Button *bNew = Toolbar2->Buttons().Item(QStringLiteral("NewFolder"));
    Forms::Button *bDel = Toolbar2->Buttons().Item(QStringLiteral("Delete"));
    const QString kind = N->Image();
    try {
        if (kDriveKinds.contains(kind)) {
            bNew->setVisible(true);
            bDel->setVisible(false);
            Toolbar2->setVisible(true);
            layoutToolbar2(false);
            txtPath->setText(P.endsWith(u':') ? P + u'\\' : P);
            if (!N->Text().isEmpty() && N->Text().at(0) > u'B' && (kind != QLatin1String("CD") || N->Children() > 0))
                txtDirinfo->setPlainText(DriveList::volumeLabel(N->Text()));
            lblComments->setCaption(QStringLiteral("Метка диска:"));
        } else if (kFolderKinds.contains(kind)) {
            bNew->setVisible(true);
            bDel->setVisible(true);
            Toolbar2->setVisible(true);
            layoutToolbar2(true);
            const QString F = GetNodePath(N);
            if (DriveList::isSystemFolder(F)) {
                bDel->setVisible(false);
                layoutToolbar2(false);
            }
            QString A, I;
            if (SplitArchivePath(F, A, I)) {
                Toolbar2->setVisible(false);
            } else {
                txtDirinfo->setPlainText(q.ReadTextFile(q.PathAndSlash(F) + QStringLiteral("dirinfo")));  // CRLF shows as one break
            }
            txtPath->setText(P);
            lblComments->setCaption(!shell().vars().prj.isEmpty() &&
                                            Root.compare(shell().vars().prj, Qt::CaseInsensitive) == 0
                                        ? QStringLiteral("О проекте:")
                                        : QStringLiteral("Комментарии:"));
        } else if (kNetKinds.contains(kind)) {
            bNew->setVisible(false);
            bDel->setVisible(false);
            Toolbar2->setVisible(false);
            txtPath->setText({});
            txtDirinfo->setPlainText(m_resources.value(N).lpComment);
            lblComments->setCaption(QStringLiteral("Комментарии:"));
        } else if (kind == QLatin1String("Relative")) {
            bNew->setVisible(false);
            bDel->setVisible(false);
            Toolbar2->setVisible(false);
            QString R = Fso::FolderExists(Root) ? Fso::GetFileName(Root) : QString();
            if (!N->Tag().toString().isEmpty() && !R.isEmpty())
                R = q.PathAndSlash(R);
            txtPath->setText(R + N->Tag().toString());
            txtDirinfo->setPlainText(
                q.ReadTextFile(q.PathAndSlash(q.PathAndSlash(Root) + N->Tag().toString()) + QStringLiteral("dirinfo")));
            lblComments->setCaption(QStringLiteral("О проекте:"));
        } else {
            bNew->setVisible(false);
            bDel->setVisible(true);
            Toolbar2->setVisible(true);
            layoutToolbar2(false);
            lblComments->setCaption(QStringLiteral("Комментарии:"));
            const QString diskName = N->Tag().toString().isEmpty() ? N->Text() : N->Tag().toString();
            if (q.Ext_file(diskName).compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0) {
                const int k = archiveIndex(GetNodePath(N));
                bool isArc = false;
                Archive type = Archive::zip;
                if (k > 0) {
                    isArc = m_archives[size_t(k - 1)]->IsArchive();
                    type = m_archives[size_t(k - 1)]->aType();
                } else {
                    isArc = DetectSfxArchive(GetNodePath(N), type) > 0;
                }
                if (isArc) {
                    txtPath->setText(P);
                    txtDirinfo->setPlainText(ArcTypeName(type) + QStringLiteral(" - SFX архив"));
                } else {
                    txtPath->setText({});
                    txtDirinfo->setPlainText(QStringLiteral("Файл не является SFX-архивом"));
                }
            } else {
                txtPath->setText(P);
            }
        }
    } catch (...) {
    }
    cmdOK->setEnabled(!txtPath->Text().isEmpty());
    m_loadedComment = txtDirinfo->toPlainText();
    txtDirinfo->setReadOnly(false);
}

// --- Commands -------------------------------------------------------------------------------

void frmBrowse::newFolder()
{
    if (TreeView1->Nodes().Count() == 0)
        return;
    Forms::Node *N = TreeView1->SelectedItem();
    static const QStringList takes = {QStringLiteral("OpenFold"), QStringLiteral("CloseFold"),
                                      QStringLiteral("OpenFoldHidden"), QStringLiteral("CloseFoldHidden"),
                                      QStringLiteral("Disk"), QStringLiteral("Floppy")};
    if (N && takes.contains(N->Image())) {
        const QString P = GetNodePath(N);
        const bool remote = P.startsWith(u'\\');
        // A share names no drive letter: its readiness is that of the folder itself.
        const bool ready = remote ? Fso::FolderExists(P) : DriveList::isReady(P.left(1));
        if (!ready) {
            Boxes::MsgBox(QStringLiteral("Диск ") + P.left(1) + QStringLiteral(":") + QStringLiteral(" не готов!"),
                          Boxes::vbExclamation);
        } else {
            QString name = Boxes::InputBox(QStringLiteral("Введите имя папки"), QStringLiteral("Создание нового каталога"));
            QString diskName;
            bool made = false;
            if (!name.isEmpty()) {
                NewNameTable table;
                const qint32 pn = table.AddPath(cQuenta::instance().PathAndSlash(P), true);
                made = pn > 0 && table.CreateFolder(name, pn, diskName, cQuenta::instance().PathAndSlash(P));
                if (made)
                    table.SaveAll();
            }
            if (made) {
                N->setExpanded(true);
                if (N->Image() == QLatin1String("CloseFold"))
                    N->setImage(QStringLiteral("OpenFold"));
                else if (N->Image() == QLatin1String("CloseFoldHidden"))
                    N->setImage(QStringLiteral("OpenFoldHidden"));
                Forms::Node *n = TreeView1->Nodes().Add(N, Forms::NodeCollection::tvwChild, {}, name,
                                                        QStringLiteral("CloseFold"), QStringLiteral("CloseFold"));
                TreeView1->setSelectedItem(n);
                if (!diskName.isEmpty() && diskName != name)
                    n->setTag(diskName);
                showDetails(n);
            }
        }
    }
    TreeView1->SetFocus();
}

void frmBrowse::DeleteSelectedObject(int shift)
{
    if (TreeView1->Nodes().Count() == 0)
        return;
    Forms::Node *N = TreeView1->SelectedItem();
    if (!N || kNetKinds.contains(N->Image()) || N->Image() == QLatin1String("Relative") ||
        kDriveKinds.contains(N->Image()) || Toolbar2->isHidden() ||
        !Toolbar2->Buttons().Item(QStringLiteral("Delete"))->Visible()) {
        TreeView1->SetFocus();
        return;
    }
    cQuenta &q = cQuenta::instance();
    const QString full = GetNodePath(N);
    const QString parent = Fso::GetParentFolderName(full);
    Path = parent;
    NewNameTable table;
    const qint32 pn = table.AddPath(q.PathAndSlash(parent), true);
    const QString tag = N->Tag().toString();
    const bool folder = kFolderKinds.contains(N->Image());
    qint32 index = 0;
    if (!tag.isEmpty() && pn > 0) {
        if (folder)
            index = table.FindItemNumber(N->Text(), {}, tag, {}, qint16(pn), qint16(каталог));
        else
            index = table.FindItemNumber(q.file_name(N->Text()), q.Ext_file(N->Text()), q.file_name(tag),
                                         q.Ext_file(tag), qint16(pn), qint16(файл));
    }
    bool gone = false;
    // Without Shift the file operation asks the system's question and moves the object to the Trash.
    if (index > 0)
        gone = table.DeleteFSO(index, {}, qint16(shift == 1 ? 1 : 0));
    else
        gone = table.DeleteFSO(0, full, qint16(shift == 1 ? 1 : 0));
    if (gone) {
        if (index > 0)
            table.SaveAll();
        if (m_detailsNode == N)
            m_detailsNode = nullptr;
        TreeView1->Nodes().Remove(N->Index());
    }
    TreeView1->SetFocus();
}

void frmBrowse::saveComment()
{
    if (txtDirinfo->isReadOnly() || txtDirinfo->toPlainText() == m_loadedComment)
        return;
    Forms::Node *N = m_detailsNode;
    if (!N)
        return;
    cQuenta &q = cQuenta::instance();
    const QString text = txtDirinfo->toPlainText();
    const QString kind = N->Image();
    if (kFolderKinds.contains(kind) || kind == QLatin1String("Relative")) {
        const QString F = kind == QLatin1String("Relative") ? q.PathAndSlash(Root) + N->Tag().toString() : GetNodePath(N);
        if (!Fso::FolderExists(F))
            return;
        const QString C = q.PathAndSlash(F) + QStringLiteral("dirinfo");
        try {
            if (!text.isEmpty()) {
                if (Fso::FileExists(C))
                    Files::SetAttr(C, 0);
                AtomicFile::SaveFile f(WinPath::toNative(C));
                if (f.open(QIODevice::WriteOnly) && f.write(CodePage::toAnsi(QString(text).replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) >= 0 &&
                    f.commit()) {
                    Files::SetAttr(C, Files::vbHidden);
                } else {
                    Boxes::moduleError(QStringLiteral("SaveTextFile"), 75, C);
                }
            } else if (Fso::FileExists(C)) {
                Files::SetAttr(C, 0);
                Fso::DeleteFile(C, true);
            }
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("SaveTextFile"), e.number(), e.description());
        }
    } else if (kind == QLatin1String("Disk")) {
        // Renaming a volume is left to the system's own tools: a label cannot be set here.
    }
}

} // namespace Dialogs
