/*
 * Browses the template folders under Root, previews the selected template as HTML, and returns a
 * chosen or typed path. The folder on show is Root plus the relative rPath; navigation changes
 * rPath, and ShowTemplateFolder then rebuilds the list and the name table together. Rows can show
 * a name from that table instead of the one on disk, so work on files gets its names through
 * selectedOnDisk. Root, Action and FilePath have to be set before the window is shown, because the
 * first activation does the first listing. The result lies in OK and FilePath, which must be read
 * before the window is unloaded.
 */
#include "Perivo/windows/frmTemplates.h"

#include "Glimra/MakeGlimra.h"
#include "Perivo/LetterTemplates.h"
#include "Perivo/windows/FormsPackList.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>

namespace PerivoWindows {

namespace {

// These texts serve both as picture keys and as a row's kind: the other methods read a row's
// Icon() and compare it with them to decide what the row is.
const QString kRoot = QStringLiteral("Root");
const QString kDirUp = QStringLiteral("DirUp");
const QString kFolder = QStringLiteral("CloseFold");
const QString kHtm = QStringLiteral(".htm");
const QString kMht = QStringLiteral(".mht");

// The key is the button's key, its picture's key and the text Toolbar1_ButtonClick compares.
struct Command {
    const char *key;
    const char *tip;
};

constexpr Command kCommands[] = {
    {"NewDir", "Новая папка F7"},
    {"Ren", "Переименовать Shift+F6"},
    {"RecycleBin", "Отправить в Корзину F8"},
    {"Del", "Удалить Shift+F8"},
};

// Function key codes are consecutive, so F6 is F1 + 5.
constexpr int kKeyF6 = Forms::vbKeyF1 + 5;
constexpr int kKeyF7 = Forms::vbKeyF1 + 6;
constexpr int kKeyF8 = Forms::vbKeyF1 + 7;
constexpr int kKeyF11 = Forms::vbKeyF1 + 10;

// Cuts at the last dot only: "a.b.htm" gives "a.b", and a name without a dot comes back whole.
QString baseName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// The counterpart of baseName: "a.b.htm" gives "htm", and a name without a dot gives an empty
// text.
QString extension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Leaves the dot out when there is no extension, so folder names pass through unchanged.
QString withExtension(const QString &name, const QString &ext)
{
    return ext.isEmpty() ? name : name + u'.' + ext;
}

// The slash after the colon is required: "C:\a" and "C:/a" count, "C:" and "C:a" do not.
bool isDrivePath(const QString &r)
{
    return r.size() > 2 && r.at(0).isLetter() && r.at(1) == u':' && (r.at(2) == u'\\' || r.at(2) == u'/');
}

// The native file a picture reference of a template names: "file://" followed by a Windows
// path (as an applied template has them), a file URL, a Windows path, or a path relative to the
// template's folder; empty for anything else (a web address, a missing file).
QString pictureFile(const QString &reference, const QString &folder)
{
    QString native;
    if (reference.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QString bare = reference.mid(5);
        while (bare.startsWith(u'/') || bare.startsWith(u'\\'))
            bare.remove(0, 1);
        native = isDrivePath(bare) ? WinPath::toNative(bare) : QUrl(reference).toLocalFile();
    } else if (isDrivePath(reference)) {
        native = WinPath::toNative(reference);
    } else if (!reference.isEmpty() && !reference.contains(u':') && !reference.startsWith(u'/')
               && !reference.startsWith(u'\\')) {
        // Only references with no colon and no leading slash get here, which keeps web addresses
        // out. The folder is a Windows path, so "img/a.png" in "D:\T" is looked up as
        // "D:\T\img\a.png".
        QString relative = reference;
        native = WinPath::toNative(cQuenta::instance().PathAndSlash(folder) + relative.replace(u'/', u'\\'));
    }
    // An empty result tells showPictures to leave the reference as it stands.
    return !native.isEmpty() && QFileInfo(native).isFile() ? native : QString();
}

// Points the pictures of a document (its images and its page's background) at their files.
void showPictures(QTextDocument *doc, const QString &folder)
{
    // One run of image characters and its new address. The runs are collected first and changed
    // afterwards, because setting a format while walking the blocks would alter the fragments
    // under the iterator.
    struct Span {
        int at, length;
        QString url;
    };
    QList<Span> spans;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            const QString file = pictureFile(f.charFormat().toImageFormat().name(), folder);
            if (!file.isEmpty())
                spans << Span{f.position(), f.length(), QUrl::fromLocalFile(file).toString()};
        }
    for (const Span &s : spans) {
        QTextCursor c(doc);
        c.setPosition(s.at);
        c.setPosition(s.at + s.length, QTextCursor::KeepAnchor);
        // With a selection, charFormat() gives the format of the character before the cursor, here
        // the image itself. Starting from it keeps the picture's size and other properties; only
        // the name is replaced.
        QTextImageFormat img = c.charFormat().toImageFormat();
        img.setName(s.url);
        c.setCharFormat(img);
    }
    // The page background is not a text fragment but a property of the root frame, so it is
    // handled apart from the images.
    QTextFrameFormat page = doc->rootFrame()->frameFormat();
    const QString background = pictureFile(page.stringProperty(QTextFormat::BackgroundImageUrl), folder);
    if (!background.isEmpty()) {
        page.setProperty(QTextFormat::BackgroundImageUrl, QUrl::fromLocalFile(background).toString());
        doc->rootFrame()->setFrameFormat(page);
    }
}

// A list row before it is added: kind picks the picture, second fills the second column, and entry
// is the number in the name table, 0 when there is none.
struct Row {
    QString kind, key, text, second;
    qint32 entry = 0;
};

} // namespace

// Builds the controls and their connections only. No folder is read here, as Root is not known
// until the opener's arguments are set.
frmSelectFile::frmSelectFile(QWidget *owner)
    : Forms::Form(QStringLiteral("frmSelectFile"), owner), m_names(std::make_unique<NewNameTable>())
{
    setCaption(QStringLiteral("Выбор шаблона"));
    setClientSize(7170, 3750);
    setKeyPreview(true);
    // Sizable, with a maximise button and no minimise button.
    setWindowFlags(windowFlags() | Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);

    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    addPictures(*ImageList1, {{kFolder, QStringLiteral("folder")},
                              {kRoot, QStringLiteral("go-top go-home")},
                              {kDirUp, QStringLiteral("go-up")},
                              {kMht, QStringLiteral("application-x-mimearchive package-x-generic text-html")},
                              {QStringLiteral("NewDir"), QStringLiteral("folder-new")},
                              {QStringLiteral("RecycleBin"), QStringLiteral("user-trash")},
                              {QStringLiteral("Del"), QStringLiteral("edit-delete")},
                              {kHtm, QStringLiteral("text-html")},
                              {QStringLiteral("Ren"), QStringLiteral("edit-rename document-edit insert-text")}});

    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->setView(Forms::ListView::lvwReport);
    ListView1->setFullRowSelect(true);
    ListView1->setHideSelection(false);
    ListView1->setIcons(ImageList1);
    ListView1->setSmallIcons(ImageList1);
    ListView1->Move(0, 0, 3675, 3255);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Name"), 2400);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Ext"), 1000);
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *) { ListView1_ItemClick(); });
    connect(ListView1, &Forms::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    connect(ListView1, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) {
        // KeyCode is passed by reference: setting it to 0 keeps the list from acting on a key that
        // was fully handled.
        const bool taken = ListView1_KeyDown(KeyCode, Shift);
        // Where the key's own command left the list; the list moves by the key after this.
        m_keyFrom = {m_listings, selectedIndex()};
        if (taken)
            KeyCode = 0;
    });
    // An item the keys moved to is previewed as a clicked one.
    connect(ListView1, &Forms::ListView::KeyUp, this, [this](int &, int) {
        // Previews only if the key moved the selection within one listing. A different m_listings
        // means the list was rebuilt in between, when the remembered index says nothing about the
        // new rows. Index 0 means nothing is selected.
        const int now = selectedIndex();
        if (m_keyFrom.first == m_listings && now && now != m_keyFrom.second) {
            m_keyFrom.second = now;
            ListView1_ItemClick();
        }
    });

    DHTMLEdit1 = new QTextEdit(client());
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    DHTMLEdit1->setReadOnly(true);
    // A plain Qt widget measured in pixels, unlike the Forms controls around it, so its twips are
    // converted here and in Form_Resize.
    DHTMLEdit1->setGeometry(Forms::Twips::toPixelsX(3705), 0, Forms::Twips::toPixelsX(3405), Forms::Twips::toPixelsY(3255));

    txtName = AddControl<Forms::TextBox>(QStringLiteral("txtName"));
    txtName->Move(0, 3285, 5500, 285);
    txtExt = AddControl<Forms::TextBox>(QStringLiteral("txtExt"));
    txtExt->Move(5610, 3285, 1530, 285);

    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(0, 3375, 1095, 345);
    connect(cmdOK, &Forms::CommandButton::Click, this, &frmSelectFile::cmdOK_Click);
    cmdCancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(3960, 3375, 1095, 345);
    connect(cmdCancel, &Forms::CommandButton::Click, this, &frmSelectFile::cmdCancel_Click);

    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->Move(7170 - 1500, 3375, 1500, 345);
    Toolbar1 = new Forms::Toolbar(Picture1, QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(ImageList1);
    for (const Command &c : kCommands) {
        const QString key = QString::fromUtf8(c.key);
        Forms::Button *b = Toolbar1->Buttons().Add(0, key, {}, Forms::Button::tbrDefault, key);
        b->setToolTipText(QString::fromUtf8(c.tip));
    }
    Toolbar1->Move(0, 0, 1500, 345);
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });

    // Clearing m_activated makes the next activation list the folder.
    connect(this, &Forms::Form::Load, this, [this] {
        MakeGlimra::instance().MakeXPListview(ListView1);
        MakeGlimra::instance().MakeXPToolbar(Toolbar1);
        m_activated = false;
    });
    connect(this, &Forms::Form::Activate, this, &frmSelectFile::Form_Activate);
    connect(this, &Forms::Form::Resize, this, &frmSelectFile::Form_Resize);
    connect(this, &Forms::Form::KeyUp, this, [this](int &KeyCode, int Shift) { Form_KeyUp(KeyCode, Shift); });
    // Any unload drops the result. With the close box this turns the answer into a cancel; after
    // OK it means the answer must be taken before unloading.
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) {
        rPath.clear();
        OK = false;
    });
}

frmSelectFile::~frmSelectFile() = default;

// With Root "D:\T" and rPath "A\B" this is "D:\T\A\B". With an empty rPath it is Root with its
// trailing slash.
QString frmSelectFile::GetPath() const
{
    return Root.isEmpty() ? rPath : cQuenta::instance().PathAndSlash(Root) + rPath;
}

// Reads the current folder again and rebuilds the list from it. If the folder does not exist, the
// previous list and name table stay. After a rebuild, earlier items, indexes and entry numbers no
// longer apply.
void frmSelectFile::ShowTemplateFolder()
{
    const QString path = GetPath();
    const QDir dir(WinPath::toNative(path));
    if (!dir.exists())
        return;
    m_names->Clear();
    m_pathNumber = m_names->AddPath(path);

    // Takes the last part of rPath for the caption. Without a backslash lastIndexOf gives -1, so
    // mid(0) returns the whole text.
    const QString name = rPath.mid(rPath.lastIndexOf(u'\\') + 1);
    setCaption((Action == ActionSave ? QStringLiteral("Создание шаблона") : QStringLiteral("Выбор шаблона"))
               + (rPath.isEmpty() ? QString() : QStringLiteral(" [") + name + u']'));
    ListView1->ListItems().Clear();
    // Sorting is off while rows are added and is switched on once at the end.
    ListView1->setSorted(false);
    // Tells the key handlers that indexes taken earlier belong to another list.
    ++m_listings;

    cQuenta &q = cQuenta::instance();
    QList<Row> rows;
    // Both sides get a trailing slash and case is ignored, so differences in spelling do not
    // matter. At Root itself there are no "." and ".." rows, which keeps the user from climbing
    // above it.
    if (q.PathAndSlash(path).compare(q.PathAndSlash(Root), Qt::CaseInsensitive) != 0) {
        rows.append({kRoot, kRoot, QStringLiteral("."), {}});
        rows.append({kDirUp, kDirUp, QStringLiteral(".."), QStringLiteral(" вверх")});
    }
    // The entry number of the last hit. It is handed to the next FindNewName call as its starting
    // value; a miss leaves it unchanged.
    qint32 running = 0;
    auto lookUp = [&](const QString &winName, const QString &winExt, qint16 iconType, Row *row) {
        // Without a path number there is no name table for this folder: rows keep their disk names
        // and get no tag.
        if (m_pathNumber == 0)
            return;
        QString newName, newExt;
        qint32 n = running;
        if (!m_names->FindNewName(winName, winExt, qint16(m_pathNumber), iconType, newName, newExt, n))
            return;
        running = n;
        if (!row)
            return;
        row->text = newName;
        // Folders keep their label in the second column; only files take an extension from the
        // table.
        if (iconType == 0)
            row->second = newExt;
        row->entry = n;
    };
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QString winName = WinPath::nameFromNative(fi.fileName());
        // Browsers save a page's pictures in a companion folder such as "page.files"; these are
        // not templates to choose from.
        if (winName.contains(QLatin1String(".files"), Qt::CaseInsensitive))
            continue;
        // A link that leads out of the tree is not a folder of it.
        if (!LetterTemplates::IsInside(WinPath::fromNative(fi.absoluteFilePath()), Root))
            continue;
        Row r{kFolder, {}, winName, QStringLiteral(" папка")};
        lookUp(winName, {}, 1, &r);
        rows.append(r);
    }
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Unsorted)) {
        const QString winName = WinPath::nameFromNative(fi.fileName());
        const QString ext = extension(winName);
        const QString base = baseName(winName);
        QString kind;
        // "mht" has to match exactly, while any extension containing "htm" counts as a page, such
        // as "html" or "shtml". Other files keep an empty kind and are not listed.
        if (ext.compare(QLatin1String("mht"), Qt::CaseInsensitive) == 0)
            kind = kMht;
        else if (ext.contains(QLatin1String("htm"), Qt::CaseInsensitive))
            kind = kHtm;
        Row r{kind, {}, base, ext};
        // Files that will not be listed are looked up too, with no row to fill, so that running
        // still moves on to their entries.
        lookUp(base, ext, 0, kind.isEmpty() ? nullptr : &r);
        if (!kind.isEmpty())
            rows.append(r);
    }
    for (const Row &r : rows) {
        Forms::ListItem *item = ListView1->ListItems().Add(0, r.key, r.text, r.kind, r.kind);
        item->setSubItems(1, r.second);
        // The tag is how SelectedEntryNumber later finds the entry; a row without one shows its
        // real disk name.
        if (r.entry)
            item->setTag(r.entry);
    }
    // The list's own order: by the name, then by the second column.
    ListView1->setSortOrder(Forms::ListView::lvwAscending);
    // The second column decides the final order. It is empty for "." and starts with a space for
    // ".." and folders, so in a plain text comparison these come before files with their
    // extensions. ListView1_DblClick counts on "." and ".." being the first two rows.
    ListView1->setSortKey(0);
    ListView1->setSorted(true);
    ListView1->setSortKey(1);
    // A list just filled has its first item selected.
    selectIndex(1);
}

// Returns 0 when nothing is selected or when the tag holds no number, which callers take as "use
// the disk name".
qint32 frmSelectFile::SelectedEntryNumber() const
{
    const Forms::ListItem *item = ListView1->ListItems().Count() ? ListView1->SelectedItem() : nullptr;
    if (!item)
        return 0;
    bool ok = false;
    const qint32 n = item->Tag().toString().toInt(&ok);
    return ok ? n : 0;
}

// Gives the name and extension as they are on disk, from the table entry if the row has one, else
// from the row's own texts. An item must be selected, which the callers check first; a folder has
// no extension.
void frmSelectFile::selectedOnDisk(QString &name, QString &ext) const
{
    const Forms::ListItem *item = ListView1->SelectedItem();
    if (const qint32 n = SelectedEntryNumber()) {
        const NewNames e = m_names->Listitems(n);
        name = e.WinName;
        ext = e.WinExtension;
        return;
    }
    name = item->Text();
    ext = item->Icon() == kFolder ? QString() : item->SubItems(1);
}

void frmSelectFile::preview(const QString &path)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps further clicks from starting another preview while this one loads. Both ways out
    // enable the list and restore the cursor again.
    ListView1->setEnabled(false);
    try {
        DHTMLEdit1->setHtml(LetterTemplates::Apply(path).html);
        // The template's own folder is the base for its relative picture references, so this needs
        // the document that setHtml has just built.
        showPictures(DHTMLEdit1->document(), path.left(path.lastIndexOf(u'\\')));
    } catch (const Vb::VbError &e) {
        DHTMLEdit1->clear();
        ListView1->setEnabled(true);
        // Restored before the message box, so the user does not answer it under a wait cursor.
        QGuiApplication::restoreOverrideCursor();
        Boxes::msgError(e.number(), QStringLiteral("frmSelectFile.ListView1_ItemClick"), e.description());
        return;
    }
    ListView1->setEnabled(true);
    // Qt takes the focus from a widget when it is disabled, so the list gets it back for the arrow
    // keys.
    ListView1->setFocus();
    QGuiApplication::restoreOverrideCursor();
}

// Previews the selected row and, when opening, puts its name into the boxes that cmdOK_Click
// reads. When saving, the boxes are left alone so that browsing does not overwrite the name being
// typed.
void frmSelectFile::ListView1_ItemClick()
{
    const Forms::ListItem *item = ListView1->ListItems().Count() ? ListView1->SelectedItem() : nullptr;
    if (!item)
        return;
    QString name, ext;
    selectedOnDisk(name, ext);
    const QString kind = item->Icon();
    // Lets pending events run before the slower loading starts. The name, extension and kind have
    // been copied from the item by now.
    QCoreApplication::processEvents();
    const bool open = Action == ActionOpen;
    const QString folder = cQuenta::instance().PathAndSlash(GetPath());
    if (kind == kMht || kind == kHtm) {
        if (open) {
            txtName->setText(name);
            txtExt->setText(ext);
        }
        preview(folder + withExtension(name, ext));
    } else if (kind == kFolder) {
        QDir dir(WinPath::toNative(folder + name));
        // A folder stands for the first page in it by name. A folder "Card" holding "index.htm"
        // previews that file, and the boxes get "Card\index" and "htm". If nothing matches, the
        // preview is emptied.
        const QStringList found = dir.entryList({QStringLiteral("*.*htm*")}, QDir::Files, QDir::Name);
        if (!found.isEmpty()) {
            const QString file = WinPath::nameFromNative(found.first());
            if (open) {
                txtName->setText(name + u'\\' + baseName(file));
                txtExt->setText(extension(file));
            }
            preview(folder + name + u'\\' + file);
        } else {
            if (open) {
                txtName->clear();
                txtExt->clear();
            }
            DHTMLEdit1->clear();
        }
    } else {
        // The "." and ".." rows name no template, so nothing from the row selected before may stay
        // in the boxes.
        if (open) {
            txtName->clear();
            txtExt->clear();
        }
        DHTMLEdit1->clear();
    }
}

// Selects the folder the user has just come out of. Callers pass its disk name, but the list is
// searched by shown text, so the name is first translated through the new table. It must therefore
// run after ShowTemplateFolder.
void frmSelectFile::selectAfterListing(const QString &folderOnDisk)
{
    Lvwscroll::instance().SetMaxColWidth(ListView1);
    QString text = folderOnDisk;
    if (m_pathNumber) {
        QString newName, newExt;
        qint32 n = 0;
        if (m_names->FindNewName(folderOnDisk, {}, qint16(m_pathNumber), 1, newName, newExt, n))
            text = newName;
    }
    Lvwscroll::instance().FindListitem(ListView1, kFolder, text);
}

// Items count from 1; 0 stands for no selection.
int frmSelectFile::selectedIndex() const
{
    const Forms::ListItem *item = ListView1->ListItems().Count() ? ListView1->SelectedItem() : nullptr;
    return item ? item->Index() : 0;
}

// An index outside the list is ignored, so selecting item 1 in an empty folder does nothing.
void frmSelectFile::selectIndex(int index)
{
    if (index < 1 || index > ListView1->ListItems().Count())
        return;
    if (Forms::ListItem *item = ListView1->ListItems().Item(index))
        ListView1->setSelectedItem(item);
}

// Enters folders, goes up or back to Root, and takes any other row as OK. After navigation the new
// selection is previewed by a direct call to ListView1_ItemClick.
void frmSelectFile::ListView1_DblClick()
{
    const Forms::ListItem *item = ListView1->ListItems().Count() ? ListView1->SelectedItem() : nullptr;
    if (!item)
        return;
    const QString kind = item->Icon();
    if (kind == kRoot) {
        // From "A\B\C" the jump to Root remembers "A", the part of the path that is visible there.
        const qsizetype slash = rPath.indexOf(u'\\');
        const QString remember = slash < 0 ? rPath : rPath.left(slash);
        rPath.clear();
        ShowTemplateFolder();
        selectAfterListing(remember);
    } else if (kind == kDirUp) {
        // From "A\B\C" this remembers "C" and leaves "A\B". From "A" there is no backslash, so it
        // remembers "A" and rPath becomes empty.
        const qsizetype slash = rPath.lastIndexOf(u'\\');
        const QString remember = rPath.mid(slash + 1);
        rPath = slash < 0 ? QString() : rPath.left(slash);
        ShowTemplateFolder();
        selectAfterListing(remember);
    } else if (kind == kFolder) {
        // rPath is used to reach the disk, so it is built from disk names and not from the names
        // on show.
        QString name, ext;
        selectedOnDisk(name, ext);
        rPath = rPath.isEmpty() ? name : rPath + u'\\' + name;
        ShowTemplateFolder();
        Lvwscroll::instance().SetMaxColWidth(ListView1);
        // Below Root the first two rows are "." and "..", so item 3 is the first real entry. A
        // folder with fewer rows is empty, and ".." is selected instead.
        if (ListView1->ListItems().Count() < 3)
            Lvwscroll::instance().FindListitem(ListView1, kDirUp, QStringLiteral(".."));
        else
            selectIndex(3);
    } else {
        // OK works from the name boxes: when opening, they hold the clicked file; when saving,
        // they hold the name typed there.
        cmdOK_Click();
        return;
    }
    ListView1_ItemClick();
}

// Returns true only for Home, whose default action would move the selection away again from the
// ".." row chosen here. The other keys go on to the list after their command.
bool frmSelectFile::ListView1_KeyDown(int KeyCode, int Shift)
{
    const bool none = Shift == 0;
    const bool shift = Shift == Forms::vbShiftMask;
    if (KeyCode == Forms::vbKeyReturn && none) {
        ListView1_DblClick();
    } else if (KeyCode == Forms::vbKeyHome) {
        Lvwscroll::instance().FindListitem(ListView1, kDirUp, QStringLiteral(".."));
        ListView1_ItemClick();
        return true;
    } else if (KeyCode == kKeyF7 && none) {
        Toolbar1_ButtonClick(QStringLiteral("NewDir"));
    } else if (KeyCode == kKeyF6 && shift) {
        Toolbar1_ButtonClick(QStringLiteral("Ren"));
    } else if ((KeyCode == kKeyF8 || KeyCode == Forms::vbKeyDelete) && (none || shift)) {
        // F8 and Delete share this branch: alone they send to the recycle bin, with Shift they
        // delete for good.
        Toolbar1_ButtonClick(shift ? QStringLiteral("Del") : QStringLiteral("RecycleBin"));
    }
    return false;
}

void frmSelectFile::Form_KeyUp(int KeyCode, int Shift)
{
    if (KeyCode != kKeyF11 || Shift != 0 || WindowState() == Forms::vbMinimized)
        return;
    setWindowStateValue(WindowState() == Forms::vbMaximized ? Forms::vbNormal : Forms::vbMaximized);
}

// Runs a command on the current folder or selected row, then lists the folder again so that rows
// and name table match the disk. Errors raised on the way are shown in a message box.
void frmSelectFile::Toolbar1_ButtonClick(const QString &key)
{
    try {
        const QString folder = cQuenta::instance().PathAndSlash(GetPath());
        if (key == u"NewDir") {
            const QString answer = Boxes::InputBox(QStringLiteral("Введите имя новой папки"), QStringLiteral("Создание папки"));
            // An empty name, which is also what a cancelled input box gives, creates nothing.
            if (answer.isEmpty())
                return;
            QString winName;
            m_names->CreateFolder(answer, 0, winName, GetPath());
            ShowTemplateFolder();
            Lvwscroll::instance().FindListitem(ListView1, kFolder, answer);
            return;
        }
        if (key != u"Ren" && key != u"RecycleBin" && key != u"Del")
            return;
        const Forms::ListItem *item = ListView1->ListItems().Count() ? ListView1->SelectedItem() : nullptr;
        // "." and ".." are only for navigation and must not be renamed or deleted.
        if (!item || item->Icon() == kRoot || item->Icon() == kDirUp)
            return;
        // What the command needs is copied from the item before ShowTemplateFolder runs, since
        // that clears the list the item belongs to.
        const QString kind = item->Icon();
        QString name, ext;
        selectedOnDisk(name, ext);
        const QString objectPath = folder + withExtension(name, ext);
        qint32 n = SelectedEntryNumber();
        if (key == u"Ren") {
            QString newName = item->Text();
            QString newExt = kind == kFolder ? QString() : item->SubItems(1);
            // The dialog starts from the names on show, while Rename also gets the disk names. A
            // false result ends the command before Rename is called.
            if (!cQuenta::instance().InputFileName(newName, newExt, objectPath))
                return;
            QString parent = GetPath();
            if (!m_names->Rename(n, parent, name, ext, newName, newExt))
                return;
            // With n at 0 the renamed row is looked for by its text alone, without a tag.
            if (n && m_names->Listitems(n).Skipped)
                n = 0;
            ShowTemplateFolder();
            const QVariant tag(n);
            Lvwscroll::instance().FindListitem(ListView1, kind, newName, n ? &tag : nullptr);
            return;
        }
        const bool forGood = key == u"Del";
        const int index = item->Index();
        // An object with a table entry is passed by number and an empty path, any other by its
        // full disk path. The last argument is 1 for deleting for good and 0 for the recycle bin.
        m_names->DeleteFSO(n, n ? QString() : objectPath, forGood ? 1 : 0);
        ShowTemplateFolder();
        const int count = ListView1->ListItems().Count();
        if (count > 0) {
            // Keeps the place in the list: after deleting item 4 of 6 the new item 4 is selected,
            // after item 6 of 6 it is item 5.
            selectIndex(std::min(index, count));
            ListView1_ItemClick();
        }
        ListView1->setFocus();
    } catch (const Vb::VbError &e) {
        Boxes::msgError(e.number(), QStringLiteral("frmSelectFile.Toolbar1_ButtonClick"), e.description());
    }
}

// Judges the typed text only and does not look at the disk. "A\b.htm" passes; a colon, a leading
// slash, or a part that is empty, "." or ".." is refused, so "..\b.htm" and "A\\b.htm" fail.
bool frmSelectFile::keepsInsideRoot(const QString &relative) const
{
    if (relative.contains(u':') || relative.startsWith(u'\\') || relative.startsWith(u'/'))
        return false;
    const QStringList parts = relative.split(QRegularExpression(QStringLiteral("[\\\\/]")));
    return std::none_of(parts.begin(), parts.end(), [](const QString &p) {
        // Spaces around a part are ignored, so ".. " counts as "..".
        const QString t = p.trimmed();
        return t.isEmpty() || t == u"." || t == u"..";
    });
}

// An empty name closes the window and leaves OK and FilePath unchanged. A refused name keeps the
// window open so that it can be corrected.
void frmSelectFile::cmdOK_Click()
{
    const QString name = txtName->Text();
    if (!name.isEmpty()) {
        const QString typed = withExtension(name, txtExt->Text());
        if (!keepsInsideRoot(typed)) {
            Boxes::MsgBox(QStringLiteral("Шаблон можно сохранить только в папке шаблонов:\n") + typed,
                          Boxes::vbExclamation, QStringLiteral("Выбор шаблона"));
            return;
        }
        // The name is relative to the folder on show, not to Root: with rPath "X", typing "A\b"
        // and "htm" gives "X\A\b.htm" under Root.
        FilePath = cQuenta::instance().PathAndSlash(GetPath()) + typed;
        OK = true;
    }
    Hide();
}

void frmSelectFile::cmdCancel_Click()
{
    FilePath.clear();
    OK = false;
    Hide();
}

void frmSelectFile::Form_Activate()
{
    // Only the first activation sets things up. The window is activated again after each message
    // or input box, and repeating this would overwrite the name typed so far.
    if (m_activated)
        return;
    ShowTemplateFolder();
    try {
        ListView1->setFocus();
        ListView1_ItemClick();
    } catch (const Vb::VbError &) {
    }
    if (Action == ActionSave) {
        const QString root = cQuenta::instance().PathAndSlash(Root);
        // A proposed path under Root is shown relative to it: with Root "D:\T", "D:\T\A\b.htm"
        // becomes "A\b" and "htm". A drive path outside Root stays whole, and cmdOK_Click refuses
        // it because of its colon.
        const QString rel = FilePath.startsWith(root, Qt::CaseInsensitive) ? FilePath.mid(root.size()) : FilePath;
        txtName->setText(baseName(rel));
        txtExt->setText(extension(rel));
    }
    m_activated = true;
}

// The list keeps its width and the preview takes the rest, while the name boxes and buttons stay
// at the bottom. Heights are set from the list downwards, because the preview and boxes are placed
// by the list's new height.
void frmSelectFile::Form_Resize()
{
    if (WindowState() == Forms::vbMinimized)
        return;
    const double W = ScaleWidth(), H = ScaleHeight();
    // Room is kept for the button row and the name boxes: at a height of 3750 that is 3750 - 405 -
    // 315 = 3030.
    ListView1->setHeight(std::max(0.0, H - (cmdOK->Height() + 60) - (txtName->Height() + 30)));
    const double left = ListView1->Width() + 30;
    DHTMLEdit1->setGeometry(Forms::Twips::toPixelsX(left), 0, Forms::Twips::toPixelsX(std::max(0.0, W - left - 60)),
                            Forms::Twips::toPixelsY(ListView1->Height()));
    txtName->setTop(ListView1->Height() + 30);
    // The 90 is the gap between the boxes plus the right margin: at a width of 7170 the name box
    // is 5550 wide and the extension box starts at 5610.
    txtName->setWidth(std::max(0.0, W - txtName->Left() - txtExt->Width() - 90));
    txtExt->setTop(ListView1->Height() + 30);
    txtExt->setLeft(W - 30 - txtExt->Width());
    const double top = H - cmdOK->Height() - 30;
    cmdOK->setTop(top);
    cmdCancel->setTop(top);
    Picture1->setTop(top);
    Picture1->setLeft(W - Picture1->Width());
    // Placed from Picture1's new position, so it has to come after the toolbar has moved.
    cmdCancel->setLeft(Picture1->Left() - cmdCancel->Width() - 60);
}

void frmSelectFile::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmSelectFile"), [](const QVariantMap &arguments) {
        frmSelectFile w;
        // Loading first clears m_activated; the fields set next are read when Show activates the
        // window.
        w.runLoad();
        w.Root = arguments.value(QStringLiteral("Root")).toString();
        w.Action = arguments.value(QStringLiteral("Action")).toInt();
        w.FilePath = arguments.value(QStringLiteral("FilePath")).toString();
        // Centred on the window it is opened from (the form does that), else on the screen.
        if (!QApplication::activeWindow())
            if (const QScreen *s = QGuiApplication::primaryScreen())
                w.move(s->availableGeometry().center() - w.rect().center());
        w.Show(Forms::vbModal);
        // Built before runUnload, because QueryUnload sets OK to false. The path is passed on only
        // together with OK.
        const QVariantMap answer{{QStringLiteral("OK"), w.OK},
                                 {QStringLiteral("FilePath"), w.OK ? w.FilePath : QString()}};
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return answer;
    });
}

} // namespace PerivoWindows
