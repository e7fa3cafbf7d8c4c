#include "Tovrel/dialogs/frmSelectFile.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/DoEvents.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/windows/PanelPaintTemplates.h"

#include <QDir>
#include <QImage>
#include <QPixmap>

namespace Dialogs {

namespace {

Forms::Picture picture(const char *key)
{
    return Forms::Picture(WorkProp::Picture(QString::fromLatin1(key)), Forms::Picture::vbPicTypeIcon);
}

bool isDriveRoot(const QString &path)
{
    return path.size() <= 3 && path.size() >= 2 && path.at(1) == u':';
}

} // namespace

frmSelectFile::frmSelectFile(Forms::ImageList *images, QWidget *owner)
    : Forms::Form(QStringLiteral("frmSelectFile"), owner), m_images(images)
{
    setCaption(QStringLiteral("Выбор файлов"));
    setWidth(7680);
    setHeight(6045);
    setKeyPreview(true);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (const char *k : {"Right", "Left", "CloseFold", "OpenFold"})
        ImageList1->Add(QString::fromLatin1(k), picture(k));
    // The work properties window's first template list normally: what is fetched here stays
    // there.
    if (!m_images) {
        m_images = new Forms::ImageList(QStringLiteral("ImageList2"), this);
        m_images->Add(QStringLiteral("Any_File"), picture("Any_File"));
    }
    TreeView1 = new Forms::TreeView(this, QStringLiteral("TreeView1"));
    TreeView1->Move(30, 30, 7665, 1485);
    TreeView1->setImageList(ImageList1);
    auto *label2 = new Forms::Label(this, QStringLiteral("Label2"));
    label2->setCaption(QStringLiteral("Полный список файлов:"));
    label2->Move(30, 1560, 2500, 240);
    ListView1 = new Forms::ListView(this, QStringLiteral("ListView1"));
    ListView1->Move(0, 1800, 4395, 3825);
    auto *picture1 = new QWidget(client());
    picture1->setObjectName(QStringLiteral("Picture1"));
    Toolbar1 = new Forms::Toolbar(picture1, QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(ImageList1);
    Toolbar1->Buttons().Add(0, QStringLiteral("Right"), {}, Forms::Button::tbrDefault, QStringLiteral("Right"))
        ->setToolTipText(QStringLiteral("Добавить в список шаблонов F5"));
    Toolbar1->Buttons().Add(0, QStringLiteral("Left"), {}, Forms::Button::tbrDefault, QStringLiteral("Left"))
        ->setToolTipText(QStringLiteral("Удалить из списка шаблонов F8, Del"));
    auto *label1 = new Forms::Label(this, QStringLiteral("Label1"));
    label1->setCaption(QStringLiteral("Выбранные файлы:"));
    label1->Move(4890, 1560, 2500, 240);
    ListView2 = new Forms::ListView(this, QStringLiteral("ListView2"));
    ListView2->Move(4860, 1800, 2805, 3795);
    for (Forms::ListView *lv : {ListView1, ListView2}) {
        lv->setView(Forms::ListView::lvwList);
        lv->setMultiSelect(true);
        lv->setLabelEdit(Forms::ListView::lvwManual);
        lv->setIcons(m_images);
        lv->setSmallIcons(m_images);
    }
    cmdOK = new Forms::CommandButton(this, QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(30, 5700, 1725, 285);
    cmdCancel = new Forms::CommandButton(this, QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(5910, 5700, 1725, 285);

    connect(this, &Forms::Form::Load, this, &frmSelectFile::onLoad);
    connect(this, &Forms::Form::Resize, this, &frmSelectFile::onResize);
    connect(this, &Forms::Form::Activate, this, [this] {
        FileListToTop();
        ListView1->setFocus();
    });
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) {
        Cancel = true;
        stIndex = 0;
    });
    connect(this, &Forms::Form::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyF1 + 10 && Shift == 0) {
            if (WindowState() == Forms::vbNormal)
                setWindowStateValue(Forms::vbMaximized);
            else if (WindowState() == Forms::vbMaximized)
                setWindowStateValue(Forms::vbNormal);
            KeyCode = 0;
        }
    });
    connect(ListView1, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyF1 + 4 && Shift == 0)
            moveRight();
    });
    connect(ListView1, &Forms::ListView::KeyUp, this, [this](int &KeyCode, int) {
        switch (KeyCode) {
        case Forms::vbKeyEnd:
        case Forms::vbKeyRight:
        case Forms::vbKeyDown:
        case Forms::vbKeyPageDown:
            IconsForVisibleItems();
            break;
        case Forms::vbKeyHome:
        case Forms::vbKeyLeft:
        case Forms::vbKeyUp:
        case Forms::vbKeyPageUp:
            if (Forms::ListItem *item = ListView1->SelectedItem())
                item->EnsureVisible();
            break;
        default:
            break;
        }
        Lvwscroll::instance().SetMaxColWidth(ListView1);
    });
    connect(ListView1, &Forms::ListView::Scroll, this, [this] {
        IconsForVisibleItems();
        Lvwscroll::instance().SetMaxColWidth(ListView1);
    });
    connect(ListView2, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) {
        if ((KeyCode == Forms::vbKeyF1 + 7 || KeyCode == Forms::vbKeyDelete) && Shift == 0)
            moveLeft();
    });
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        if (b->Key() == QLatin1String("Right"))
            moveRight();
        else if (b->Key() == QLatin1String("Left"))
            moveLeft();
    });
    connect(TreeView1, &Forms::TreeView::NodeClick, this, &frmSelectFile::TreeView1_NodeClick);
    connect(TreeView1, &Forms::TreeView::Expand, this, [](Forms::Node *n) {
        if (n->Image() == QLatin1String("CloseFold")) {
            n->setImage(QStringLiteral("OpenFold"));
            n->setSelectedImage(QStringLiteral("OpenFold"));
        }
    });
    connect(TreeView1, &Forms::TreeView::Collapse, this, [](Forms::Node *n) {
        if (n->Image() == QLatin1String("OpenFold")) {
            n->setImage(QStringLiteral("CloseFold"));
            n->setSelectedImage(QStringLiteral("CloseFold"));
        }
    });
    connect(cmdOK, &Forms::CommandButton::Click, this, &frmSelectFile::cmdOK_Click);
    connect(cmdCancel, &Forms::CommandButton::Click, this, &frmSelectFile::cmdCancel_Click);
}

void frmSelectFile::onLoad()
{
    Cancel = true;
    // The folder model roots at the picker's folder and lists it.
    if (!m_dir1.setRoot(Path))
        Dir1_Change();
    const QString text = isDriveRoot(Path) ? Path : Fso::GetFileName(Path);
    Forms::Node *root = TreeView1->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, QStringLiteral("N1"), text,
                                               QStringLiteral("CloseFold"), QStringLiteral("CloseFold"));
    root->setExpandedImage(QStringLiteral("OpenFold"));
    TreeView1->setSelectedItem(root);
    TreeView1_NodeClick(root);
    if (shell().themed()) {
        MakeGlimra::instance().MakeXPToolbar(Toolbar1);
    }
}

void frmSelectFile::setDir1Path(const QString &path)
{
    m_dir1.setPath(path);
}

QString frmSelectFile::iconKeyOf(const QString &name) const
{
    const QString ext = cQuenta::instance().Ext_file(name).toLower();
    static const QStringList own = {QStringLiteral("exe"), QStringLiteral("lnk"), QStringLiteral("url"),
                                    QStringLiteral("pif")};
    return own.contains(ext) ? name : QStringLiteral(".") + ext;
}

void frmSelectFile::Dir1_Change()
{
    ListView1->ListItems().Clear();
    cQuenta &q = cQuenta::instance();
    const QString folder = q.PathAndSlash(m_dir1Path);
    if (!Fso::FolderExists(folder))
        return;
    setMousePointer(11);
    ListView1->setSorted(false);
    const QString native = WinPath::toNative(folder);
    QDir dir(native);
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (Files::nativeAttributes(native + u'/' + n) & Files::vbHidden)
            continue;
        const QString name = WinPath::nameFromNative(n);
        QString key = iconKeyOf(name);
        if (!m_images->Exists(key))
            key = QStringLiteral("Any_File");
        ListView1->ListItems().Add(0, {}, name, key, key);
    }
    ListView1->setSorted(true);
    Lvwscroll::instance().SetMaxColWidth(ListView1);
    stIndex = 0;
    FileListToTop();
    setMousePointer(0);
}

void frmSelectFile::FileListToTop()
{
    if (ListView1->ListItems().Count() == 0)
        return;
    ListView1->ListItems().Item(1)->EnsureVisible();
    // As the Home key does: the focus and the selection move to the first item alone.
    ListView1->setSelectedItem(nullptr);
    ListView1->setSelectedItem(ListView1->ListItems().Item(1));
    IconsForVisibleItems();
    Lvwscroll::instance().SetMaxColWidth(ListView1);
}

void frmSelectFile::IconsForVisibleItems()
{
    WorkProp::IconsForVisibleItems(stIndex, m_dir1Path, ListView1);
}

QString frmSelectFile::nodeFolder(Forms::Node *node) const
{
    QStringList chain;
    for (Forms::Node *n = node; n; n = n->Parent())
        chain.prepend(n->Text());
    const bool shareRoot = Path.startsWith(QLatin1String("\\\\")) && Path.count(u'\\') <= 3;
    if (isDriveRoot(Path) || shareRoot)
        return chain.join(u'\\');  // the root node's text is the drive or share itself
    QString root = Path;
    const QString parent = cQuenta::instance().Dir_parent(root);
    return cQuenta::instance().PathAndSlash(parent) + chain.join(u'\\');
}

void frmSelectFile::TreeView1_NodeClick(Forms::Node *node)
{
    if (!node)
        return;
    const QString folder = nodeFolder(node);
    setDir1Path(folder);
    if (node->Children() > 0)
        return;
    QDir dir(WinPath::toNative(cQuenta::instance().PathAndSlash(folder)));
    for (const QString &n : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Unsorted))
        TreeView1->Nodes().Add(node, Forms::NodeCollection::tvwChild, {}, WinPath::nameFromNative(n),
                               QStringLiteral("CloseFold"), QStringLiteral("CloseFold"));
    node->setExpanded(true);
    Vb::DoEvents();
    Lvwscroll::instance().SetMaxColWidth(ListView1);
}

void frmSelectFile::moveRight()
{
    const int count = ListView1->ListItems().Count();
    for (int i = 1; i <= count; ++i) {
        Forms::ListItem *item = ListView1->ListItems().Item(i);
        if (!item->Selected())
            continue;
        ListView2->ListItems().Add(0, {}, item->Text(), item->Icon(), item->SmallIcon());
        WorkProp::SetItemFileIcon(ListView2->ListItems().Count(), m_dir1Path, ListView2);
        item->setSelected(false);
    }
    Lvwscroll::instance().SetMaxColWidth(ListView2);
}

void frmSelectFile::moveLeft()
{
    for (int i = ListView2->ListItems().Count(); i >= 1; --i)
        if (ListView2->ListItems().Item(i)->Selected())
            ListView2->ListItems().Remove(i);
    Lvwscroll::instance().SetMaxColWidth(ListView2);
}

void frmSelectFile::cmdOK_Click()
{
    Cancel = false;
    Hide();
}

void frmSelectFile::cmdCancel_Click()
{
    Cancel = true;
    Hide();
}

QStringList frmSelectFile::chosen() const
{
    QStringList out;
    for (int i = 1; i <= ListView2->ListItems().Count(); ++i)
        out << ListView2->ListItems().Item(i)->Text();
    return out;
}

void frmSelectFile::onResize()
{
    if (ScaleWidth() < 7680 && WindowState() == Forms::vbNormal)
        setWidth(Width() - ScaleWidth() + 7680);
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const double pictureW = 465;
    ListView1->setWidth(std::max(0.0, w - ListView1->Left() - ListView2->Width() - pictureW));
    ListView2->setLeft(ListView1->Left() + ListView1->Width() + pictureW);
    TreeView1->setWidth(std::max(0.0, w - TreeView1->Left()));
    ListView1->setHeight(std::max(0.0, h - cmdOK->Height() - 75 - ListView1->Top()));
    ListView2->setHeight(ListView1->Height());
    cmdOK->setTop(ListView1->Top() + ListView1->Height() + 40);
    cmdCancel->setTop(cmdOK->Top());
    cmdCancel->setLeft(w - cmdCancel->Width() - 30);
    if (QWidget *picture1 = client()->findChild<QWidget *>(QStringLiteral("Picture1"))) {
        picture1->setGeometry(int((ListView1->Left() + ListView1->Width()) / 15), int(2970 / 15), 31, 59);
        // The band fills its box and holds its two buttons one above the other.
        Toolbar1->setGeometry(picture1->rect());
    }
    if (auto *label1 = Controls<Forms::Label>(QStringLiteral("Label1")))
        label1->setLeft(ListView2->Left());
    IconsForVisibleItems();
    Vb::DoEvents();
    Lvwscroll::instance().SetMaxColWidth(ListView1);
}

} // namespace Dialogs
