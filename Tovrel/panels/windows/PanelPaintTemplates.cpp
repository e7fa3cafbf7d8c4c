/*
 * Fills and edits lists of file templates, finds the icons of their items on demand, keeps flag
 * pictures in step with their flags, and handles editable lists of folders. A template list
 * carries its own icon cache in its small pictures: position 1 is the generic picture and later
 * positions are added as icons are found. FillTemplateList resets that cache, and the refresh
 * routines then pass items to SetItemFileIcon, which looks in the cache before it extracts
 * anything. Folder lists store the last accepted text beside the visible text of an item, so code
 * that changes one has to change the other while the list's signals are blocked.
 */
#include "Tovrel/panels/windows/PanelPaintTemplates.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Glimra/MakeGlimra.h"
#include "Quenta/IconExtract.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>


namespace WorkProp {

namespace {

// Key of the generic picture; FillTemplateList and AddTemplateItem give it to new items, and
// IconsForVisibleItems looks for it to choose the items to work on.
const QString kAnyFile = QStringLiteral("Any_File");

bool hasWildcard(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// Programs and shortcuts are read from fixed disks only; a folder whose first two characters
// name no drive of the map (a network path, say) goes on.
bool onFixedDiskOrNoDrive(const QString &folder)
{
    // A network path such as "\\server\share" has no colon in second place and is accepted here
    // without asking for a drive type.
    if (folder.size() < 2 || folder.at(1) != QLatin1Char(':') || !folder.at(0).isLetter())
        return true;
    // The root is built from the first two characters: "D:\Work\Docs" asks for "D:\".
    const int type = Fso::GetDriveType(folder.left(2) + QLatin1Char('\\'));
    return type == 1 || type == 3;
}

// Both numbers count from 1: n is the item, position the picture in the list's small pictures.
void show(Forms::ListView *list, int n, int position)
{
    list->ListItems().Item(n)->setDisplayedImage(position);
}

// The text a folder item had before an edit in place, to take it back.
constexpr int kAcceptedText = Qt::UserRole;

// Keeps a flag's picture over the start of its caption and toggles the flag on a click.
class FlagPictureFilter : public QObject {
public:
    // The filter is a child of the flag, so Qt deletes it together with the flag and the stored
    // pointer cannot outlive it.
    FlagPictureFilter(QCheckBox *flag, Forms::PictureBox *picture) : QObject(flag), m_flag(flag), m_picture(picture) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The picture has no layout of its own, so it is placed again at each resize of the flag:
        // right of the check mark and centred in height. A flag 24 high with a picture 16 high
        // gives y = 4; a flag lower than its picture gives 0 instead of a negative offset.
        if (watched == m_flag && event->type() == QEvent::Resize) {
            QStyle *style = m_flag->style();
            const int indent = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_flag) +
                               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_flag) + 4;
            m_picture->move(indent, std::max(0, (m_flag->height() - m_picture->height()) / 2));
        }
        // The flag's own events go on to the flag; just the picture's mouse events below are
        // swallowed.
        if (watched != m_picture)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (m_flag->checkState() != Qt::PartiallyChecked)
                m_flag->setChecked(m_flag->checkState() != Qt::Checked);
            // The click ends here. Passed on, it could reach the flag below as the parent widget
            // and toggle it a second time.
            return true;
        case QEvent::MouseButtonRelease:
        // The second press of a quick double click arrives as this event, so a double click
        // toggles the flag once, not twice.
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    QCheckBox *m_flag;
    Forms::PictureBox *m_picture;
};

} // namespace

// Trimming comes last, because a semicolon at either end has become a blank by then: "*.doc;"
// turns into "*.doc " and then "*.doc".
QString CleanTemplateText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(';'), QLatin1Char(' '));
    t.remove(QLatin1Char('"'));
    return t.trimmed();
}

// Just the outer ends are trimmed: " *.doc, *.txt " gives "*.doc" and " *.txt" with its leading
// blank. A lone "," gives two empty pieces.
QStringList TemplatePieces(const QString &templates)
{
    QString t = templates.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("*.*");
    return t.split(QLatin1Char(','));
}

// " *.doc,, a.txt" gives "*.doc" and "a.txt". Empty text gives an empty list, which makes
// AddTemplateItem add nothing.
QStringList TypedPieces(const QString &typed)
{
    QStringList out;
    for (const QString &piece : typed.split(QLatin1Char(','))) {
        const QString p = piece.trimmed();
        if (!p.isEmpty())
            out << p;
    }
    return out;
}

// The last dot decides. "Report.DOC" and "*.doc" share the key ".doc", "Setup.exe" gives
// "setup.exe", "readme" gives "." and "*.*" gives ".*". SetItemFileIcon relies on the leading dot
// when it cuts the extension out of a type key.
QString IconKeyOf(const QString &itemText, bool *ownFile)
{
    const QString name = itemText.toLower();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    static const QStringList own{QStringLiteral("exe"), QStringLiteral("ico"), QStringLiteral("pif"), QStringLiteral("lnk")};
    const bool isOwn = own.contains(ext);
    if (ownFile)
        *ownFile = isOwn;
    return isOwn ? name : QLatin1Char('.') + ext;
}

bool ImageListHasKey(const QString &key, const Forms::ImageList *list)
{
    return list && list->Exists(key);
}

// Tries three sources in order: the cache, the file itself, and, for keys that stand for a type,
// the icon of the extension. When they all fail the item is left as it is and nothing is cached,
// so a later call tries again.
void SetItemFileIcon(int n, const QString &folder, Forms::ListView *list)
{
    Forms::ImageList *cache = list ? list->SmallIcons() : nullptr;
    if (folder.isEmpty() || !cache || n < 1 || n > list->ListItems().Count())
        return;
    cQuenta &q = cQuenta::instance();
    const QString name = list->ListItems().Item(n)->Text().toLower();
    bool ownFile = false;
    const QString key = IconKeyOf(name, &ownFile);
    // "*.exe" names no single program whose icon could be read, so it keeps the generic picture.
    if (ownFile && (hasWildcard(name) || !onFixedDiskOrNoDrive(folder)))
        return;
    // Positions count from 1, so a result of 0 or less means the key is not cached yet.
    if (const int at = cache->IndexOf(key); at > 0) {
        show(list, n, at);
        return;
    }
    // A key such as ".*" or ".d?c" stands for no single type. "*.doc" gets past this test, because
    // its key is ".doc".
    if (!ownFile && hasWildcard(key))
        return;
    QImage icon;
    if (!q.Icon_Extract2(q.PathAndSlash(folder) + name, icon, IconSize::Icon16, 0, false, false) || icon.isNull()) {
        // Whatever a failed extraction left in the image is dropped before the next source is
        // tried. The extension is passed without its dot: ".doc" becomes "doc".
        icon = QImage();
        if (!ownFile && q.ExtractIconbyFileExtension2(key.mid(1), &icon, IconSize::Icon16) != 1)
            icon = QImage();
    }
    if (icon.isNull())
        return;
    // The new picture goes to the end of the cache, so the count after the addition is its
    // position.
    cache->Add(key, Forms::Picture(QPixmap::fromImage(icon), Forms::Picture::vbPicTypeIcon));
    show(list, n, cache->Count());
}

// The list must not be null here. Qt stacks override cursors, so the call that sets one needs its
// matching restore at the end.
void RefreshTemplateIcons(const QString &folder, Forms::ListView *list)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = list->ListItems().Count();
    for (int n = 1; n <= count; ++n)
        SetItemFileIcon(n, folder, list);
    QApplication::restoreOverrideCursor();
}

// With start = 0 the search begins at item 1. If item 13 is the first one beyond the right edge,
// start becomes 12 and the next call goes on with item 13. If no item lies beyond the edge, start
// keeps its value and the same items are visited again, where those with a cached icon need no
// extraction.
void IconsForVisibleItems(int &start, const QString &folder, Forms::ListView *list)
{
    const int count = list->ListItems().Count();
    const int width = list->width();
    for (int n = start + 1; n <= count; ++n) {
        Forms::ListItem *item = list->ListItems().Item(n);
        if (list->ItemRect(item).left() > width) {
            start = n - 1;
            break;
        }
        if (item->SmallIcon() == kAnyFile)
            SetItemFileIcon(n, folder, list);
    }
    // Handlers may run here and change the list or its items, so the list is not used after this
    // call, and callers should not rely on item pointers they took before it.
    Vb::DoEvents();
}

// The items go first, so none is left that shows a picture about to be removed. The cache is then
// emptied from the end, because a removal shifts the positions behind it; position 1, the generic
// picture, stays.
void FillTemplateList(const QString &templates, Forms::ListView *list)
{
    list->ListItems().Clear();
    if (Forms::ImageList *cache = list->SmallIcons())
        for (int i = cache->Count(); i >= 2; --i)
            cache->Remove(i);
    for (const QString &piece : TemplatePieces(templates))
        list->ListItems().Add(0, {}, piece, kAnyFile, kAnyFile);
}

// An empty list gives "", which FillTemplateList would turn into one "*.*" item. An item text that
// contains a comma would come back as two items.
QString JoinListItems(Forms::ListView *list)
{
    QStringList texts;
    for (const Forms::ListItem *item : list->ListItems())
        texts << item->Text();
    return texts.join(QLatin1Char(','));
}

// The position grows with each piece, which keeps the typed order: with item 3 selected,
// "a.txt,b.txt" go to 4 and 5. Without a selection it starts from 0, so the first piece goes to 1.
// CleanTemplateText is applied to the typed answer but not to a preset.
void AddTemplateItem(const QString &folder, Forms::ListView *list, const QString &preset)
{
    Forms::ListItem *selected = list->SelectedItem();
    int position = selected ? selected->Index() : 0;
    QString text = preset;
    if (text.isEmpty())
        text = CleanTemplateText(Boxes::InputBox(QStringLiteral("Введите шаблон или имя файла:"),
                                                 QStringLiteral("Добавление шаблона"),
                                                 selected ? QString() : QStringLiteral("*.*")));
    const QStringList pieces = TypedPieces(text);
    for (const QString &piece : pieces) {
        ++position;
        list->ListItems().Add(position, {}, piece, kAnyFile, kAnyFile);
        SetItemFileIcon(position, folder, list);
    }
    // Nothing added at the top: no item to select.
    if (!pieces.isEmpty() && position >= 1) {
        Forms::ListItem *item = list->ListItems().Item(position);
        // The former selection is taken off first, so that in a list with multiple selection the
        // new item is not selected beside the old one.
        if (Forms::ListItem *old = list->SelectedItem())
            old->setSelected(false);
        item->setSelected(true);
        list->setSelectedItem(item);
        Lvwscroll::instance().SetMaxColWidth(list);
        item->EnsureVisible();
    }
    list->setFocus();
}

// The position is read before the removal, because the item pointer is not to be used afterwards.
void DeleteSelectedListItem(Forms::ListView *list)
{
    Forms::ListItem *selected = list->SelectedItem();
    if (!selected)
        return;
    const int at = selected->Index();
    list->ListItems().Remove(at);
    list->setFocus();
    const int count = list->ListItems().Count();
    if (count == 0)
        return;
    // A selection the list has made by itself after the removal is kept. Otherwise the same
    // position is taken, limited to the new count: removing item 2 of 5 selects the former item 3,
    // removing item 5 of 5 selects item 4.
    Forms::ListItem *next = list->SelectedItem();
    if (!next)
        next = list->ListItems().Item(std::min(at, count));
    next->setSelected(true);
    list->setSelectedItem(next);
    next->EnsureVisible();
}

// Pictures are 16 pixels in size and stay in a static table for the life of the program, so one
// already made does not follow a later change of theme. Call it from the GUI thread: pixmaps
// belong there and the table has no lock.
QPixmap Picture(const QString &key)
{
    static const QHash<QString, std::pair<const char *, const char *>> kPictures = {
        {QStringLiteral("CloseFold"), {"folder", "F"}},
        {QStringLiteral("OpenFold"), {"folder-open folder", "F"}},
        // The file picker's buttons.
        {QStringLiteral("Right"), {"go-next", "→"}},
        {QStringLiteral("Left"), {"go-previous", "←"}},
        {QStringLiteral("UseTemplateforSubFolders"), {"folder-saved-search edit-find", "T"}},
        {QStringLiteral("NoFolders"), {"action-unavailable dialog-cancel process-stop", "N"}},
        {QStringLiteral("NoTemplate"), {"edit-clear process-stop", "X"}},
        {QStringLiteral("TransparentFolder"), {"folder-open folder-visiting", "O"}},
        {QStringLiteral("MyDoc"), {"folder-documents folder", "D"}},
        {QStringLiteral("Any_File"), {"unknown text-x-generic", "F"}},
        {QStringLiteral("Properties"), {"document-properties preferences-other", "P"}},
        {QStringLiteral("Copy"), {"edit-copy", "C"}},
        {QStringLiteral("Paste"), {"edit-paste", "V"}},
        {QStringLiteral("Help"), {"help-contents help-browser", "?"}},
        // The works list editor's.
        {QStringLiteral("Work"), {"folder-bookmark folder-favorites folder", "W"}},
        {QStringLiteral("GoUp"), {"go-up", "↑"}},
        {QStringLiteral("GoDown"), {"go-down", "↓"}},
        {QStringLiteral("lt"), {"view-list-details view-list-text", "L"}},
        {QStringLiteral("Open"), {"document-open folder-open", "O"}},
        {QStringLiteral("New"), {"folder-new document-new list-add", "+"}},
        {QStringLiteral("Close"), {"window-close dialog-close", "X"}},
    };
    static QHash<QString, QPixmap> made;
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    // An unknown key gives the letter "?" with no theme name, and that result is kept under the
    // key too.
    const auto def = kPictures.value(key, {"", "?"});
    const QPixmap p =
        QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromUtf8(def.first), QString::fromUtf8(def.second), 16));
    made.insert(key, p);
    return p;
}

// The picture is a child of the flag, so its position is relative to the flag and the flag deletes
// it. One filter watches both widgets: the flag for resizes, the picture for clicks. The box stays
// empty until ShowFlagPicture is called.
Forms::PictureBox *AddFlagPicture(QCheckBox *flag, const QString &pictureName)
{
    auto *picture = new Forms::PictureBox(flag, pictureName);
    picture->setBorderStyle(0);
    picture->setFixedSize(16, 16);
    auto *filter = new FlagPictureFilter(flag, picture);
    flag->installEventFilter(filter);
    picture->installEventFilter(filter);
    return picture;
}

// The row is chosen by the flag's object name, so that name has to be set beforehand; a flag with
// another name is left unchanged. A partially checked flag gets the picture of the unchecked
// state.
void ShowFlagPicture(QCheckBox *flag, Forms::PictureBox *picture, bool themed)
{
    struct Keys {
        const char *flag, *checked, *unchecked;
    };
    static const Keys kKeys[] = {{"chkChild", "CloseFold", "NoFolders"},
                                 {"chkInChild", "UseTemplateforSubFolders", "NoTemplate"},
                                 {"chkTransp", "TransparentFolder", "MyDoc"}};
    for (const Keys &k : kKeys) {
        if (flag->objectName() != QLatin1String(k.flag))
            continue;
        const QString key = QString::fromLatin1(flag->checkState() == Qt::Checked ? k.checked : k.unchecked);
        picture->Cls();
        picture->setPicture(Forms::Picture(Picture(key)));
        picture->setProperty("pictureKey", key);
        if (themed)
            MakeGlimra::instance().SetButtonPicture(flag, Picture(key));
    }
}

// Creates a Forms::CommandButton but returns the Qt base type, so callers need not know the
// control class.
QPushButton *Button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new Forms::CommandButton(parent, QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

// The picture boxes must exist already, so AddFlagPicture comes before this call. Once themed,
// later state changes need ShowFlagPicture with themed set, because the box itself is hidden.
void MakeThemed(std::initializer_list<QWidget *> buttons, QTabWidget *tabs,
                std::initializer_list<std::pair<QCheckBox *, Forms::PictureBox *>> flags)
{
    MakeGlimra &g = MakeGlimra::instance();
    for (QWidget *c : buttons)
        g.MakeXPButton(c);
    g.MakeXPSStab(tabs);
    for (const auto &[flag, picture] : flags) {
        picture->hide();
        g.MakeXPButtonEx(flag, MakeGlimra::MiddleLeft, MakeGlimra::MiddleLeft, picture);
    }
}

// The handler drops commas from an edited text: "C:\A,B" becomes "C:\AB". If nothing is left, the
// text kept under kAcceptedText comes back. The list is the context of the connection, so the
// handler ends with it.
void MakePathList(QListWidget *list)
{
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QObject::connect(list, &QListWidget::itemChanged, list, [list](QListWidgetItem *it) {
        const QString cleaned = QString(it->text()).remove(QLatin1Char(','));
        // Setting text or data would emit itemChanged again and call this handler from within
        // itself.
        const QSignalBlocker quiet(list);
        it->setText(cleaned.isEmpty() ? it->data(kAcceptedText).toString() : cleaned);
        it->setData(kAcceptedText, it->text());
    });
}

// The accepted text is stored before the item enters the list, so that the first edit already has
// something to return to. The list owns the item after insertItem.
void AddPathItem(QListWidget *list, const QString &path, int row)
{
    auto *it = new QListWidgetItem(QIcon(Picture(QStringLiteral("CloseFold"))), path);
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    it->setData(kAcceptedText, path);
    const QSignalBlocker quiet(list);
    list->insertItem(row, it);
}

// With row 2 current the folder goes to row 3. A filled list without a current row counts as row
// 0, so the folder goes to row 1. The selection is cleared first, because making a row current in
// an extended selection need not deselect the others.
void InsertPathAfterCurrent(QListWidget *list, const QString &path)
{
    const int row = list->count() == 0 ? 0 : std::max(0, list->currentRow()) + 1;
    list->clearSelection();
    AddPathItem(list, path, row);
    list->setCurrentRow(row);
}

// Going backwards keeps the rows still to be visited in place. The count is read anew each time:
// with three folders all selected and a minimum of 1, the third and second go and the first stays.
// takeItem hands over ownership, hence the delete.
void DeleteSelectedPaths(QListWidget *list, int minimum)
{
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->isSelected() && list->count() > minimum)
            delete list->takeItem(i);
    if (list->count() > 0 && list->currentItem())
        list->currentItem()->setSelected(true);
    list->setFocus();
}

// The items stay where they are and exchange their texts. Their accepted texts are exchanged too;
// otherwise an emptied edit would bring back the neighbour's folder.
void MoveCurrentPath(QListWidget *list, int step)
{
    const int row = list->count() > 0 ? std::max(0, list->currentRow()) : -1;
    const int to = row + step;
    if (row >= 0 && to >= 0 && to < list->count()) {
        QListWidgetItem *a = list->item(row), *b = list->item(to);
        const QString text = a->text();
        const QSignalBlocker quiet(list);
        a->setText(b->text());
        a->setData(kAcceptedText, a->text());
        b->setText(text);
        b->setData(kAcceptedText, text);
        list->clearSelection();
        list->setCurrentRow(to);
    }
    list->setFocus();
}

QStringList PathTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Goes by the current item, which in a list with extended selection need not be one of the
// selected items.
QString SelectedPath(const QListWidget *list)
{
    if (list->count() == 0)
        return {};
    const QListWidgetItem *current = list->currentItem();
    return (current ? current : list->item(0))->text();
}

// The clipboard is read back and compared with the names, order included, so success means that
// the list really arrived there.
bool CopySelectedPaths(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            names << list->item(i)->text();
    Forms::FileClipboard::Clear();
    if (names.isEmpty())
        return true;
    Forms::FileClipboard::SetFiles(names);
    if (Forms::FileClipboard::HasFiles() && Forms::FileClipboard::GetFiles() == names)
        return true;
    Boxes::MsgBox(QStringLiteral("При копировании в буфер произошла ошибка"), Boxes::vbOKOnly);
    return false;
}

// The native form of the name serves the folder test, while the item receives the name as the
// clipboard gave it. Appending at the current count keeps the clipboard's order.
void PasteFolders(QListWidget *list)
{
    if (!Forms::FileClipboard::HasFiles())
        return;
    for (const QString &name : Forms::FileClipboard::GetFiles())
        if (QFileInfo(WinPath::toNative(name)).isDir())
            AddPathItem(list, name, list->count());
}

} // namespace WorkProp
