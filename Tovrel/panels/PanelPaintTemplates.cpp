/*
 * Keeps lists of file-name templates and gives their items icons, using the list's small pictures
 * as a cache. FillTemplateList resets both items and cache, leaving the generic picture in
 * position 1; SetItemFileIcon then looks up the key made by IconKeyOf and extracts an icon when
 * the cache has none. RefreshTemplateIcons, IconsForVisibleItems and AddTemplateItem all go
 * through it. Positions of items and pictures count from 1, and a displayed picture is set by
 * position, so pictures must not be removed while items still show them.
 */
#include "Tovrel/panels/PanelPaintTemplates.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/IconExtract.h"
#include "Quenta/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QPixmap>

namespace WorkProp {

namespace {

const QString kAnyFile = QStringLiteral("Any_File");

bool hasWildcard(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// Programs and shortcuts are read from fixed disks only; a folder whose first two characters
// name no drive of the map (a network path, say) goes on.
bool onFixedDiskOrNoDrive(const QString &folder)
{
    // A path such as "\\server\share" has no letter and colon in front, so it passes without a
    // drive query.
    if (folder.size() < 2 || folder.at(1) != QLatin1Char(':') || !folder.at(0).isLetter())
        return true;
    const int type = Fso::GetDriveType(folder.left(2) + QLatin1Char('\\'));
    return type == 1 || type == 3;
}

void show(Forms::ListView *list, int n, int position)
{
    list->ListItems().Item(n)->setDisplayedImage(position);
}

} // namespace

QString CleanTemplateText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(';'), QLatin1Char(' '));
    t.remove(QLatin1Char('"'));
    return t.trimmed();
}

QStringList TemplatePieces(const QString &templates)
{
    // Since blank text becomes "*.*", a list filled from it still has one item; "a,,b" gives three
    // pieces, the middle one empty.
    QString t = templates.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("*.*");
    return t.split(QLatin1Char(','));
}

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

// "Report.DOC" gives ".doc" and shares its icon with other such files, "README" gives ".", and
// "Setup.exe" gives "setup.exe", because a program carries its own picture.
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

void SetItemFileIcon(int n, const QString &folder, Forms::ListView *list)
{
    // The cache belongs to the list, so a list without small pictures is left alone, as is an item
    // number outside 1 to Count.
    Forms::ImageList *cache = list ? list->SmallIcons() : nullptr;
    if (folder.isEmpty() || !cache || n < 1 || n > list->ListItems().Count())
        return;
    cQuenta &q = cQuenta::instance();
    const QString name = list->ListItems().Item(n)->Text().toLower();
    bool ownFile = false;
    const QString key = IconKeyOf(name, &ownFile);
    // This test comes before the cache lookup: a program on a refused drive keeps the generic
    // picture even if its name is already cached.
    if (ownFile && (hasWildcard(name) || !onFixedDiskOrNoDrive(folder)))
        return;
    if (const int at = cache->IndexOf(key); at > 0) {
        show(list, n, at);
        return;
    }
    // "*.doc" has the key ".doc" and goes on to the icon of its type; "*.*" has the key ".*",
    // which names no type, and stops here.
    if (!ownFile && hasWildcard(key))
        return;
    QImage icon;
    // The file itself is tried first. If that fails, the type's icon is taken by extension without
    // the dot, but not for programs and shortcuts, whose key stands for a single file.
    if (!q.Icon_Extract2(q.PathAndSlash(folder) + name, icon, IconSize::Icon16, 0, false, false) || icon.isNull()) {
        icon = QImage();
        if (!ownFile && q.ExtractIconbyFileExtension2(key.mid(1), &icon, IconSize::Icon16) != 1)
            icon = QImage();
    }
    if (icon.isNull())
        return;
    cache->Add(key, Forms::Picture(QPixmap::fromImage(icon), Forms::Picture::vbPicTypeIcon));
    // The picture just added is the last one, so Count is its position.
    show(list, n, cache->Count());
}

void RefreshTemplateIcons(const QString &folder, Forms::ListView *list)
{
    // Qt stacks override cursors, so this call must be matched by the restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int count = list->ListItems().Count();
    for (int n = 1; n <= count; ++n)
        SetItemFileIcon(n, folder, list);
    QApplication::restoreOverrideCursor();
}

void IconsForVisibleItems(int &start, const QString &folder, Forms::ListView *list)
{
    const int count = list->ListItems().Count();
    const int width = list->width();
    for (int n = start + 1; n <= count; ++n) {
        Forms::ListItem *item = list->ListItems().Item(n);
        // start is the last item dealt with: if item 5 is the first beyond the width, start
        // becomes 4 and the next call resumes at 5. When the loop runs to the end, start keeps its
        // value.
        if (list->ItemRect(item).left() > width) {
            start = n - 1;
            break;
        }
        if (item->SmallIcon() == kAnyFile)
            SetItemFileIcon(n, folder, list);
    }
    // Events are let in after the loop, so a handler that changes the list does not disturb the
    // walk over its items.
    Vb::DoEvents();
}

void FillTemplateList(const QString &templates, Forms::ListView *list)
{
    list->ListItems().Clear();
    if (Forms::ImageList *cache = list->SmallIcons())
        for (int i = cache->Count(); i >= 2; --i)
            cache->Remove(i);
    for (const QString &piece : TemplatePieces(templates))
        list->ListItems().Add(0, {}, piece, kAnyFile, kAnyFile);
}

// The result can be fed back to FillTemplateList, except that an empty list gives an empty text,
// which comes back as "*.*".
QString JoinListItems(Forms::ListView *list)
{
    QStringList texts;
    for (const Forms::ListItem *item : list->ListItems())
        texts << item->Text();
    return texts.join(QLatin1Char(','));
}

void AddTemplateItem(const QString &folder, Forms::ListView *list, const QString &preset)
{
    Forms::ListItem *selected = list->SelectedItem();
    int position = selected ? selected->Index() : 0;
    QString text = preset;
    // Cleaning applies to the typed answer; a preset goes to TypedPieces as it stands. An empty
    // answer gives no pieces, so the list just gets the focus.
    if (text.isEmpty())
        text = CleanTemplateText(Boxes::InputBox(QStringLiteral("Введите шаблон или имя файла:"),
                                                 QStringLiteral("Добавление шаблона"),
                                                 selected ? QString() : QStringLiteral("*.*")));
    const QStringList pieces = TypedPieces(text);
    for (const QString &piece : pieces) {
        // With item 3 selected, "a,b" becomes items 4 and 5, and 5 is selected; without a
        // selection they become 1 and 2.
        ++position;
        list->ListItems().Add(position, {}, piece, kAnyFile, kAnyFile);
        SetItemFileIcon(position, folder, list);
    }
    // Nothing added at the top: no item to select.
    if (!pieces.isEmpty() && position >= 1) {
        Forms::ListItem *item = list->ListItems().Item(position);
        if (Forms::ListItem *old = list->SelectedItem())
            old->setSelected(false);
        item->setSelected(true);
        list->setSelectedItem(item);
        Lvwscroll::instance().SetMaxColWidth(list);
        item->EnsureVisible();
    }
    list->setFocus();
}

void DeleteSelectedListItem(Forms::ListView *list)
{
    Forms::ListItem *selected = list->SelectedItem();
    if (!selected)
        return;
    // The index is read before the removal, since the item must not be used afterwards.
    const int at = selected->Index();
    list->ListItems().Remove(at);
    list->setFocus();
    const int count = list->ListItems().Count();
    if (count == 0)
        return;
    Forms::ListItem *next = list->SelectedItem();
    // If the list picked no new selection itself, the same position is used, limited to the end:
    // removing item 5 of 5 selects 4, removing 2 selects the former 3.
    if (!next)
        next = list->ListItems().Item(std::min(at, count));
    next->setSelected(true);
    list->setSelectedItem(next);
    next->EnsureVisible();
}

} // namespace WorkProp
