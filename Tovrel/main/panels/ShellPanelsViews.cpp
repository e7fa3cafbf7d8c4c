/*
 * Builds the image lists of the four panels, finds the picture of a single file, sorts rows and
 * switches view modes. setUpViews has to run first, because the other methods use the lists and
 * menu commands it creates. Rows that show a generic file picture get their own from an icon pass:
 * UpdateIcons2 works to just past the visible area, then PanelListScrolled or the timed
 * iconRestSlice goes on. The pieces share iconStart, iconDone and iconStop of the panel's state. A
 * row's displayed image is a position in the list that serves the view, so a change of that list
 * invalidates it.
 */
#include "Tovrel/main/panels/ShellPanels.h"

// Icons of the rows, sorting and view modes.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Druve/ArcFileTable.h"
#include "Quenta/IconExtract.h"
#include "Quenta/ImageList.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/windows/PanelIconLists.h"
#include "Tovrel/panels/PanelSort.h"

#include <QAbstractItemView>
#include <QTimer>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <memory>
#include <optional>

namespace {

// The kind images in the order of the panels' lists, each with the theme icons tried in turn.
// The last four are address-book kinds that panel 4 does not show.
struct KindImage {
    // The key both lists of a panel hold the picture under; rows and lookups such as
    // StoreKindIconIndexes name the kind by it, so a changed spelling has to change there too.
    const char *key;
    // Tried from left to right; a null entry is skipped.
    const char *theme[3];
    bool blended;  // the hidden look of the first image found
};
// The order is significant: setUpViews finds the address-book kinds by counting back from the end,
// with "lt" as the last entry. A new kind therefore belongs before "Org"; one added at the end
// would shift the group that panel 4 leaves out.
constexpr KindImage kKindImages[] = {
    {"CloseFold", {"folder", nullptr, nullptr}, false},
    {"OpenFold", {"folder-open", "folder", nullptr}, false},
    {"Prj", {"folder-documents", "folder", nullptr}, false},
    {"ArcPrj", {"folder-saved-search", "folder", nullptr}, false},
    {"Work", {"folder-templates", "applications-system", "folder"}, false},
    {"DirUp", {"go-up", nullptr, nullptr}, false},
    {"PTree", {"view-list-tree", "go-home", nullptr}, false},
    {"Root", {"go-top", "go-home", nullptr}, false},
    {"Plans", {"x-office-calendar", "x-office-spreadsheet", nullptr}, false},
    {"Relative", {"folder-publicshare", "emblem-shared", "folder"}, false},
    {"Package", {"package-x-generic", "application-x-addon", nullptr}, false},
    {"Any_File", {"text-x-generic", nullptr, nullptr}, false},
    {"Any_File?h", {"text-x-generic", nullptr, nullptr}, true},
    {"ComExe", {"application-x-executable", nullptr, nullptr}, false},
    {"pif", {"application-x-executable", nullptr, nullptr}, false},
    {"url", {"text-html", "applications-internet", nullptr}, false},
    {"lnk", {"emblem-symbolic-link", "inode-symlink", nullptr}, false},
    {"FTP_CloseFold", {"folder-remote", "network-server", nullptr}, false},
    {"CloseFoldHidden", {"folder", nullptr, nullptr}, true},
    {"OpenFoldHidden", {"folder-open", "folder", nullptr}, true},
    {"Pack", {"mail-folder-inbox", "mail-unread", "folder"}, false},
    {"Inbox", {"mail-inbox", "mail-folder-inbox", "mail-unread"}, false},
    {"Outbox", {"mail-outbox", "mail-folder-outbox", "mail-send"}, false},
    {"Sent", {"mail-send", "mail-sent", "mail-reply-sender"}, false},
    {"Rough copies", {"accessories-text-editor", "document-edit", "text-x-generic"}, false},
    {"ReturnFolder", {"go-previous", "go-up", nullptr}, false},
    {"User", {"avatar-default", "user-info", "contact-new"}, false},
    {"Org", {"x-office-address-book", "system-users", nullptr}, false},
    {"SubDiv", {"system-users", "x-office-address-book", nullptr}, false},
    {"JobTitle", {"user-info", "avatar-default", nullptr}, false},
    {"Employee", {"avatar-default", "user-info", nullptr}, false},
    {"lt", {"mail-unread", "mail-read", "text-x-generic"}, false},
};
constexpr int kKindCount = int(std::size(kKindImages));
constexpr int kAddressBookOnly = 4;  // Org, SubDiv, JobTitle, Employee (panel 1 only)

// A drawn stand-in when the theme has none of a kind's icons: a folded sheet.
QImage drawnImage(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(245, 245, 245));
    // The sheet is laid out in eighths of the size, so it scales: at 16 pixels m is 2 and the
    // rectangle starts at (3, 1), 10 wide and 14 high; at 32 it starts at (6, 2) and measures 20
    // by 28.
    const double m = size / 8.0;
    p.drawRect(QRectF(m * 1.5, m * 0.5, size - m * 3, size - m));
    return img;
}

QImage kindImage(const KindImage &k, int size)
{
    QImage img;
    for (const char *name : k.theme)
        if (name && img.isNull())
            img = IconExtract::themeIcon(QString::fromLatin1(name), size);
    if (img.isNull())
        img = drawnImage(size);
    return k.blended ? IconExtract::blendSelected(img) : img;
}

Forms::Picture pictureOf(const QImage &img)
{
    return Forms::Picture(QPixmap::fromImage(img), Forms::Picture::vbPicTypeIcon);
}

// A sort arrow of the column headers: a small triangle pointing up or down.
QImage arrowImage(bool up)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 96, 96));
    QPainterPath path;
    // The y axis runs downwards, so a tip at y = 4 over a base at y = 11 points up.
    if (up) {
        path.moveTo(8, 4);
        path.lineTo(13, 11);
        path.lineTo(3, 11);
    } else {
        path.moveTo(3, 5);
        path.lineTo(13, 5);
        path.lineTo(8, 12);
    }
    path.closeSubpath();
    p.drawPath(path);
    return img;
}

// The common library's overlay lists (picture 1: the shortcut arrow), process-wide as the
// library's instance is.
void setUpOverlayLists()
{
    cQuenta &q = cQuenta::instance();
    // A second call finds both lists in place and leaves them alone.
    if (q.Iml16() && q.Iml32())
        return;
    // Static because their addresses are handed to the process-wide instance below and have to
    // stay valid after this call.
    static ImageList overlay16, overlay32;
    for (auto [list, size] : {std::pair{&overlay16, 16}, std::pair{&overlay32, 32}}) {
        // Keeps "Shortcut" from being added twice should the function get past the check above
        // again.
        if (list->ListImagesCount() == 0) {
            QImage arrow = IconExtract::themeIcon(QStringLiteral("emblem-symbolic-link"), size / 2);
            QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            // Without a theme arrow the transparent image is still added, so picture 1 exists
            // either way.
            if (!arrow.isNull()) {
                QPainter p(&img);
                // The arrow goes into the lower left corner: one 8 pixels high on a 16 pixel
                // picture starts at y = 8.
                p.drawImage(0, size - arrow.height(), arrow);
            }
            list->Add(img, QStringLiteral("Shortcut"));
        }
    }
    q.setIml16(&overlay16);
    q.setIml32(&overlay32);
}

// Icon view draws from the large list. Another view does so when its small list has been replaced
// by the large one, which is how LargeIconOnly works. The caller has to make sure that lv is not
// null.
bool isServedByLarge(const Forms::ListView *lv, const Forms::ImageList *large)
{
    return lv->View() == Forms::ListView::lvwIcon || lv->SmallIcons() == large;
}

} // namespace

// ---- Image lists ----

void ShellPanels::setUpViews()
{
    setUpOverlayLists();
    m_cache32 = new Forms::ImageList(QStringLiteral("ImageList10"), this);
    m_cache16 = new Forms::ImageList(QStringLiteral("ImageList9"), this);
    m_sortArrows = new Forms::ImageList(QStringLiteral("ImageList8"), this);
    m_cache32->setImageWidth(32);
    m_cache32->setImageHeight(32);
    m_cache16->setImageWidth(16);
    m_cache16->setImageHeight(16);
    m_sortArrows->Add(QStringLiteral("SrtUp1"), pictureOf(arrowImage(true)));
    m_sortArrows->Add(QStringLiteral("SrtDown1"), pictureOf(arrowImage(false)));

    // The kinds' pictures, each decoded when a panel first draws it and then shared by the four.
    struct KindPictures {
        std::array<std::optional<Forms::Picture>, kKindCount> big, small;
    };
    // Held by a shared pointer because the closures stored in the image lists outlive this method
    // and go on using the slots.
    const auto kinds = std::make_shared<KindPictures>();
    // Returns a maker for one kind and size instead of a picture. The index and the size are
    // captured by value, since the loop that calls this has long ended when a maker runs.
    const auto made = [kinds](int i, bool large) {
        return [kinds, i, large] {
            std::optional<Forms::Picture> &slot = large ? kinds->big[size_t(i)] : kinds->small[size_t(i)];
            // An empty slot means not decoded yet; whichever panel draws the kind first fills it,
            // and the others get a copy of the stored picture.
            if (!slot)
                slot = pictureOf(kindImage(kKindImages[i], large ? 32 : 16));
            return *slot;
        };
    };
    // Panels are numbered from 1, so entry 0 is a filler. Panels 1 and 4 use the same names but
    // get separate list objects, whose contents differ.
    static const char *const largeNames[5] = {"", "ImageList3", "ImageList4", "ImageList6", "ImageList3"};
    static const char *const smallNames[5] = {"", "Imagelist2", "ImageList5", "ImageList7", "Imagelist2"};
    for (int p = 1; p <= 4; ++p) {
        m_large[size_t(p)] = new Forms::ImageList(QString::fromLatin1(largeNames[p]), this);
        m_small[size_t(p)] = new Forms::ImageList(QString::fromLatin1(smallNames[p]), this);
        m_large[size_t(p)]->setImageWidth(32);
        m_large[size_t(p)]->setImageHeight(32);
        m_small[size_t(p)]->setImageWidth(16);
        m_small[size_t(p)]->setImageHeight(16);
        // With 32 kinds and kAddressBookOnly at 4, the indexes 27 to 30 (Org to Employee) count as
        // address book. Panel 4 thus gets 28 pictures, with "lt" at position 28, while panels 1 to
        // 3 get 32 with "lt" at 32. A position found in one panel's list therefore can't be used
        // in another's.
        for (int i = 0; i < kKindCount; ++i) {
            // Panel 4 leaves out the address-book kinds but keeps "lt" at the end.
            const bool addressBook = i >= kKindCount - kAddressBookOnly - 1 && i < kKindCount - 1;
            if (p == 4 && addressBook)
                continue;
            const QString key = QString::fromLatin1(kKindImages[i].key);
            m_large[size_t(p)]->AddMade(key, made(i, true));
            m_small[size_t(p)]->AddMade(key, made(i, false));
        }
        // Marks the border between the kinds and the pictures of single files that are added
        // later. It has to be taken here, before a file picture can join the list, because
        // RemoveFileImages cuts back to it.
        m_kindCount[size_t(p)] = m_large[size_t(p)]->Count();
        // A panel without a list view still has its image lists; it just skips the wiring.
        Forms::ListView *lv = list(p);
        if (!lv)
            continue;
        lv->setIcons(m_large[size_t(p)]);
        lv->setSmallIcons(m_small[size_t(p)]);
        lv->setColumnHeaderIcons(m_sortArrows);
        // A click without a header is passed on as 0, which ListView1_ColumnClick ignores.
        connect(lv, &Forms::ListView::ColumnClick, this,
                [this, p](Forms::ColumnHeader *h) { ListView1_ColumnClick(p, h ? h->Index() : 0); });
        // The icon pass runs for panels 1 and 4, so these are the ones that have to resume it on a
        // scroll.
        if (p == 1 || p == 4)
            connect(lv, &Forms::ListView::Scroll, this, [this, p] { PanelListScrolled(p); });
    }
    pdIconCount = m_kindCount[1];

    // The view commands of the main menu and of the panels' context menu.
    using PanelViews::Mode;
    for (int m = 0; m < PanelViews::ModeCount; ++m) {
        const Mode mode = static_cast<Mode>(m);
        // Both menus get the same command, which acts on the panel that is active when it runs.
        MenuCommands.insert(PanelViews::menuName(mode), [this, mode] { ViewMode(mode); });
        PopMenu2Commands.insert(PanelViews::popKey(mode), [this, mode] { ViewMode(mode); });
    }
    // The names are the tails of the menu keys put together below. Chk_mnuView ticks the items by
    // the full keys, so the spelling, "Opague" included, has to agree in both places.
    const std::pair<const char *, std::function<void()>> others[] = {
        {"ArrLeft", [this] { setArrangement(1); }},
        {"ArrTop", [this] { setArrangement(2); }},
        {"Transp", [this] { setLabels(0); }},
        {"Opague", [this] { setLabels(1); }},
    };
    for (const auto &[name, command] : others) {
        MenuCommands.insert(QStringLiteral("mnuView") + QLatin1String(name), command);
        PopMenu2Commands.insert(QStringLiteral("mnuPopView") + QLatin1String(name), command);
    }
}

// Outside 1 to 4 the answer is null instead of a read of the unused entry 0 or past the array.
Forms::ImageList *ShellPanels::LargeImages(int p) const
{
    return p >= 1 && p <= 4 ? m_large[size_t(p)] : nullptr;
}

Forms::ImageList *ShellPanels::SmallImages(int p) const
{
    return p >= 1 && p <= 4 ? m_small[size_t(p)] : nullptr;
}

int ShellPanels::KindImageCount(int p) const
{
    return p >= 1 && p <= 4 ? m_kindCount[size_t(p)] : 0;
}

// Cuts both lists of the panel back to its kinds. Rows that display one of the removed positions
// have to be listed again or reset by the caller.
void ShellPanels::RemoveFileImages(int p)
{
    if (p < 1 || p > 4)
        return;
    for (Forms::ImageList *l : {m_large[size_t(p)], m_small[size_t(p)]})
        for (int i = l->Count(); i > m_kindCount[size_t(p)]; --i)
            l->Remove(i);
}

// Puts the panel's own lists back, with the large one also serving as the small one when
// largeIconOnly is set. That undoes the list sharing ViewMode may have left behind.
void ShellPanels::SetPanelImageLists(int p)
{
    Forms::ListView *lv = list(p);
    if (!lv)
        return;
    lv->setIcons(m_large[size_t(p)]);
    lv->setSmallIcons(panel[size_t(p)].largeIconOnly != 0 ? m_large[size_t(p)] : m_small[size_t(p)]);
}

// Takes the saved view of a panel into its live state: the icon list choice first, then the sort
// direction and the header arrow. Chk_mnuView is the counterpart that stores these values.
void ShellPanels::ApplyViewSettings(int p)
{
    if (!list(p))
        return;
    const PanelView &v = state().panels[size_t(p)];
    panel[size_t(p)].largeIconOnly = v.LargeIconOnly;
    SetPanelImageLists(p);
    // The saved sort column carries its arrow, and its remembered direction is the one read, so
    // the listings keep sorting that way and a first click on it reverses it.
    const int order = v.SortOrder == 1 ? 1 : 0;
    // Row 0 holds the direction for a list without an arrow; srt_listview reads it when it finds
    // no header with an icon. It is therefore set even if the checks below end the method.
    ColumnSortOrder[0][size_t(p)] = order;
    Forms::ListView *lv = list(p);
    // SortKey counts columns from 0 and headers count from 1, so a saved key of 2 means header 3.
    const int header = v.SortKey + 1;
    if (!v.SortKeyRead || header < 1 || header > 4 || header > lv->ColumnHeaders().Count())
        return;
    // The old arrows go first, because srt_listview takes the first header with an icon as the
    // sort column.
    for (int i = 1; i <= 4 && i <= lv->ColumnHeaders().Count(); ++i)
        lv->ColumnHeaders().Item(i)->setIcon(0);
    ColumnSortOrder[size_t(header)][size_t(p)] = order;
    lv->ColumnHeaders().Item(header)->setIcon(order == 0 ? QStringLiteral("SrtUp1") : QStringLiteral("SrtDown1"));
}

void ShellPanels::GetPanelIconSize(int p, bool &isLarge, bool &isSmall) const
{
    const Forms::ListView *lv = list(p);
    // A panel without a list counts as large, so exactly one of the two results is true in each
    // case.
    isLarge = !lv || isServedByLarge(lv, m_large[size_t(p)]);
    isSmall = !isLarge;
}

// ---- The icon of one file ----

void ShellPanels::LvwExtractIcon(int p, const QString &FileName, const QString &FileExtension, QString &ImgKey,
                                 bool UseAltPath, qint32 altNumber)
{
    // Finds the picture key for one file. ImgKey works both ways: on entry it may tell that the
    // file is hidden, on return it names the picture, or is empty if that failed.
    if (p < 1 || p > 4)
        return;
    cQuenta &q = cQuenta::instance();
    // Name and extension arrive apart, as the columns show them: "readme" and "txt" become
    // "readme.txt".
    const QString full = FileExtension.isEmpty() ? FileName : FileName + QLatin1Char('.') + FileExtension;
    PanelState &ps = panel[size_t(p)];
    // Three sources in order: the panel's alternative path if asked for and set, then the numbered
    // alternative folder, then the panel's current folder. Numbers start at 1, so altNumber 2
    // reads at(1); a number past the end gives an empty folder.
    QString folder;
    if (UseAltPath && !ps.altPath.isEmpty())
        folder = ps.altPath;
    else if (altNumber > 0)
        folder = ps.altFolders && altNumber <= ps.altFolders->size() ? ps.altFolders->at(altNumber - 1) : QString();
    else
        folder = Get_Path(p);
    // An empty folder leaves the path empty, and resolve below then has the extension and the
    // hidden flag to go by.
    const QString path = folder.isEmpty() ? QString() : q.PathAndSlash(folder) + full;

    bool large = false, small = false;
    GetPanelIconSize(p, large, small);
    // The panel's list and the cache list have to be of the same size, since both go into one
    // store.
    Forms::ImageList *own = large ? m_large[size_t(p)] : m_small[size_t(p)];
    Forms::ImageList *cache = large ? m_cache32 : m_cache16;

    // A key that is already filled settles the question without a look at the disk. The icon pass
    // passes one for each row, so the attributes are read just for callers with an empty key.
    bool hidden = ImgKey == PanelIcons::AnyFileHidden;
    if (ImgKey.isEmpty() && !path.isEmpty() && QFileInfo::exists(WinPath::toNative(path))) {
        try {
            hidden = (Files::GetAttr(path) & Files::vbHidden) != 0;
        } catch (const Vb::VbError &) {
            // A file that exists but whose attributes can't be read is treated as hidden.
            hidden = true;
        }
    }
    const PanelIcons::Store store = PanelIcons::listStore(own, cache, large);
    try {
        ImgKey = PanelIcons::resolve(path, FileExtension, hidden, store);
    } catch (const Vb::VbError &) {
        // An empty key tells passIconRow to leave the row's picture as it is.
        ImgKey.clear();
    }
}

void ShellPanels::Listview_NewIcon(int p, int Listindex, const QString &newIcon)
{
    Forms::ListView *lv = list(p);
    if (!lv)
        return;
    try {
        // The missing key is raised as a VB error so that it ends in the same message box as a bad
        // row index, before the row has been touched.
        if (!m_large[size_t(p)]->Exists(newIcon))
            throw Vb::VbError(35601, QStringLiteral("Element not found"));
        Forms::ListItem *item = lv->ListItems().Item(Listindex);
        item->setIcon(newIcon);
        item->setSmallIcon(newIcon);
        // Drops the picture an icon pass gave the row; it would otherwise hide the new key's
        // picture.
        item->setDisplayedImage(0);
        lv->Refresh();
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле Form1.Listview_NewIcon \r\n") + QString::number(e.number())
                          + QStringLiteral("  ") + e.description(),
                      Boxes::vbCritical);
    }
}

// ---- The icon pass over the visible rows ----

void ShellPanels::UpdateIcons2(int n, bool ShowSmall, bool ShowLarge, int StartIndex)
{
    Q_UNUSED(ShowSmall);
    m_form.setMousePointer(0);
    // Once a pass has been asked for, later listings run one too, and the settings keep it.
    state().IconExtractFlag = true;
    // With no active panel yet, panel 1 becomes the active one, so that the status text below has
    // a source.
    if (m_form.Ind_listview == 0)
        m_form.Ind_listview = 1;
    StartIndex = std::max(1, StartIndex);
    if (n != 1 && n != 4)
        return;
    Forms::ListView *lv = list(n);
    PanelState &ps = panel[size_t(n)];
    const int altCount = ps.altFolders ? int(ps.altFolders->size()) : 0;
    // The status bar belongs to the active panel, which need not be the one the pass runs on.
    const auto activeStatus = [this] {
        const int a = m_form.Ind_listview;
        return a >= 1 && a <= 4 ? panel[size_t(a)].statusText : QString();
    };
    SetStatusText(QStringLiteral("Status"), QStringLiteral("Извлечение иконок"));
    SetStatusText(QStringLiteral("Command"), QString());
    const QSize client = lv->ClientSizePixels();
    // Stays false when the pass stops at the visible edge; this is what lets a scroll or the timer
    // resume it.
    ps.iconDone = false;
    ShowProgress(QString(), 0, 100);

    // ShowLarge has to match the list that really serves the rows, because the shown positions are
    // compared with positions in this list. GetPanelIconSize gives the matching value.
    Forms::ImageList *serving = ShowLarge ? m_large[size_t(n)] : m_small[size_t(n)];
    const int anyFile = serving->IndexOf(PanelIcons::AnyFile);
    const int anyFileHidden = serving->IndexOf(PanelIcons::AnyFileHidden);
    const int count = lv->ListItems().Count();
    // The pass stops at the first row beyond the visible area and a margin of a quarter of the
    // panel: in list and table views scrolling goes on from there; an icon view's further rows
    // follow while the program is idle. The name column is fitted where the pass stops or ends.
    const bool iconView = lv->View() == Forms::ListView::lvwIcon || lv->View() == Forms::ListView::lvwSmallIcon;
    // A panel 400 pixels wide and 800 high is handled up to x = 500 and y = 1000.
    const double limitX = client.width() * 1.25, limitY = client.height() * 1.25;
    // Starts one before the first row, so that a pass over no rows leaves iconStart where it was:
    // StartIndex 1 with an empty list gives 0 + 1 = 1.
    int last = StartIndex - 1;
    // Differs from 0, so the first row reports even when its percentage is 0.
    int progress = -1;
    for (int i = StartIndex; i <= count; ++i) {
        // Checked anew for each row, since the state can change while the pass is running and
        // count was read before the loop.
        if (ps.iconStop || i > lv->ListItems().Count()) {
            // A listing began, or the rows changed under the pass.
            ps.iconStop = true;
            ps.iconDone = true;
            HideProgress();
            lv->Refresh();
            return;
        }
        Forms::ListItem *item = lv->ListItems().Item(i);
        const int shown = lv->ShownImage(item);
        // Folders and files that already have their own picture don't match and are passed over.
        // The test for 0 matters because IndexOf gives 0 for a missing key, which would otherwise
        // match a row that shows nothing.
        if (shown != 0 && (shown == anyFile || shown == anyFileHidden)) {
            const QRect r = lv->ItemRect(item);
            if (r.left() > limitX || r.top() > limitY) {
                // The first row not handled; whoever resumes the pass hands it back as StartIndex.
                ps.iconStart = i;
                Vb::DoEvents();
                Lvwscroll::instance().SetMaxColWidth(lv);
                HideProgress();
                SetStatusText(QStringLiteral("Status"), activeStatus());
                if (iconView)
                    scheduleIconRest(n);
                return;
            }
            passIconRow(n, item, shown, serving, anyFileHidden, altCount);
        }
        last = i;
        // Every row moves the bar, those passed over too.
        const int value = i * 100 / count;
        // The bar is redrawn when the whole percentage changes: with 1000 rows that is about once
        // in 10 rows.
        if (value != progress) {
            progress = value;
            ShowProgress(QString(), double(value), 0);
        }
    }
    HideProgress();
    // One past the end after a full pass: 200 rows give 201, so a further call from there finds
    // nothing to do.
    ps.iconStart = last + 1;
    ps.iconDone = true;
    Vb::DoEvents();
    Lvwscroll::instance().SetMaxColWidth(lv);
    lv->Refresh();
    SetStatusText(QStringLiteral("Command"), QString());
    SetStatusText(QStringLiteral("Status"), activeStatus());
    m_form.setMousePointer(0);
}

// Gives one row its own picture. The displayed image changes while the row's key stays, so sorting
// by kind isn't affected.
void ShellPanels::passIconRow(int n, Forms::ListItem *item, int shown, Forms::ImageList *serving, int anyFileHidden,
                              int altCount)
{
    Forms::ListView *lv = list(n);
    const int columns = lv->ColumnHeaders().Count();
    // The type is the second column and the folder number the sixth; a list with fewer columns
    // gives an empty extension and 0.
    const QString ext = columns > 1 ? PanelIcons::extensionOfType(item->SubItems(1)) : QString();
    const int alt = columns > 5 ? int(Vb::Val(item->SubItems(5))) : 0;
    QString key = shown == anyFileHidden ? PanelIcons::AnyFileHidden : PanelIcons::AnyFile;
    // A folder number with no list of alternative folders means the single alternative path. With
    // a list, the number picks a folder from it, and 0 means the panel's own folder.
    LvwExtractIcon(n, item->Text(), ext, key, alt > 0 && altCount == 0, alt);
    if (!key.isEmpty()) {
        const int at = serving->IndexOf(key);
        // 0 means that the serving list lacks the key, and the row then keeps its generic picture.
        if (at > 0 && at != shown)
            item->setDisplayedImage(at);
    }
}

void ShellPanels::scheduleIconRest(int n)
{
    // One pending call per panel is enough; without this check, repeated passes would start
    // parallel runs over the same rows.
    if (m_iconRestPending[size_t(n)])
        return;
    m_iconRestPending[size_t(n)] = true;
    // A zero timer fires once control returns to the event loop. With the form as its context, the
    // call is dropped if the form is destroyed first.
    QTimer::singleShot(0, &m_form, [this, n] { iconRestSlice(n); });
}

// A slice of an icon view's rows beyond the screen, without the status bar: the user works on
// meanwhile. A listing, a stop, another view or the end of the list ends the run.
void ShellPanels::iconRestSlice(int n)
{
    // Cleared before the checks, so that an early return can't leave the flag set and block later
    // runs; scheduleIconRest at the end also relies on it.
    m_iconRestPending[size_t(n)] = false;
    Forms::ListView *lv = list(n);
    PanelState &ps = panel[size_t(n)];
    if (!lv || ps.iconDone || ps.busy)
        return;
    // Marking the pass as done keeps a later scroll from resuming over rows that are being
    // replaced.
    if (ps.iconStop) {
        ps.iconDone = true;
        return;
    }
    if (lv->View() != Forms::ListView::lvwIcon && lv->View() != Forms::ListView::lvwSmallIcon)
        return;  // a list or table view goes on from iconStart when it is scrolled
    bool large = false, small = false;
    // Worked out anew for each slice, because the view or its list may have changed since the last
    // one.
    GetPanelIconSize(n, large, small);
    Forms::ImageList *serving = large ? m_large[size_t(n)] : m_small[size_t(n)];
    const int anyFile = serving->IndexOf(PanelIcons::AnyFile);
    const int anyFileHidden = serving->IndexOf(PanelIcons::AnyFileHidden);
    const int altCount = ps.altFolders ? int(ps.altFolders->size()) : 0;
    const int count = lv->ListItems().Count();
    constexpr int kSlice = 64;
    int i = std::max(1, ps.iconStart);
    // Handles at most 64 rows. From iconStart 101 of 300 rows it takes 101 to 164 and leaves i at
    // 165; with 150 rows it ends at 150 and i becomes 151, which the check below reads as
    // finished. An empty list finishes at once.
    for (const int end = std::min(count, i + kSlice - 1); i <= end; ++i) {
        Forms::ListItem *item = lv->ListItems().Item(i);
        const int shown = lv->ShownImage(item);
        if (shown != 0 && (shown == anyFile || shown == anyFileHidden))
            passIconRow(n, item, shown, serving, anyFileHidden, altCount);
    }
    ps.iconStart = i;
    if (i > count) {
        // The pass is through: the percentage of its last row, and "Command" empty.
        ps.iconDone = true;
        lv->Refresh();
        SetStatusText(QStringLiteral("Size"), QStringLiteral("100 %"));
        SetStatusText(QStringLiteral("Command"), QString());
        return;
    }
    scheduleIconRest(n);
}

// After a scroll of panel 1 or 4 the icon pass goes on from the row where it stopped, the name
// column is fitted (the texts are measured only when they changed), and in List view the first
// or the last item is brought into view at the ends of the scroll range. Quick Launch and the
// application cache do nothing. A step that fails is skipped.
void ShellPanels::PanelListScrolled(int p)
{
    Forms::ListView *lv = (p == 1 || p == 4) ? list(p) : nullptr;
    if (!lv)
        return;
    try {
        if (!panel[size_t(p)].iconDone) {
            bool large = false, small = false;
            GetPanelIconSize(p, large, small);
            // The small flag comes before the large one here, the reverse of their order in
            // GetPanelIconSize.
            UpdateIcons2(p, small, large, panel[size_t(p)].iconStart);
        }
    } catch (const Vb::VbError &) {
    }
    // Read before the name column is fitted, so the decision below rests on where the user
    // scrolled to.
    int position = 0, minimum = 0, maximum = 0;
    if (QAbstractItemView *v = lv->currentView()) {
        const QScrollBar *bar = v->horizontalScrollBar();
        position = bar->value();
        minimum = bar->minimum();
        maximum = bar->maximum();
    }
    try {
        Lvwscroll::instance().SetMaxColWidth(lv);
    } catch (const Vb::VbError &) {
    }
    // Static, so one guard serves both panels and stops the nested scroll signal from running this
    // part again.
    static bool bringing = false;  // bringing an item into view scrolls the list again
    const int count = lv->ListItems().Count();
    if (lv->View() == Forms::ListView::lvwList && count > 0 && !bringing) {
        bringing = true;
        // If the whole list fits, the position equals both ends of the range, and the first item
        // wins.
        if (position <= minimum)
            lv->ListItems().Item(1)->EnsureVisible();
        else if (position >= maximum)
            lv->ListItems().Item(count)->EnsureVisible();
        bringing = false;
    }
}

// ---- Sorting ----

int ShellPanels::KindSortGroup(int imageIndex, int p) const
{
    if (p < 1 || p > 4)
        return 100;
    // A position missing from the table gives an empty key, and PanelSort decides the group for
    // that.
    return PanelSort::KindSortGroup(m_kindAtIndex[size_t(p)].value(imageIndex));
}

// Notes at which position of the serving list each folder-like kind lies, for KindSortGroup. The
// table holds for one panel and one serving list, so it has to be rebuilt after either list
// changes.
void ShellPanels::StoreKindIconIndexes(int p)
{
    Forms::ListView *lv = list(p);
    if (!lv)
        return;
    Forms::ImageList *l = lv->View() != Forms::ListView::lvwIcon ? lv->SmallIcons() : lv->Icons();
    auto &table = m_kindAtIndex[size_t(p)];
    table.clear();
    if (!l)
        return;
    // File kinds such as "ComExe" and "lnk" are left out, so their positions have no entry.
    for (const char *key : {"Root", "PTree", "DirUp", "ReturnFolder", "CloseFold", "CloseFoldHidden", "OpenFold",
                            "OpenFoldHidden", "Work", "FTP_CloseFold", "Relative", "Plans", "Package", "Pack",
                            "Inbox", "Outbox", "Sent", "Rough copies", "User"}) {
        const QString k = QString::fromLatin1(key);
        // 0 means that the list has no such picture; storing it would make rows without a picture
        // look like a folder kind.
        if (const int i = l->IndexOf(k))
            table.insert(i, k);
    }
}

// Sorts the rows from first to last, both counted from 1 and cut to the list's size. PanelSort
// works out the order from the texts, and the list then moves its rows in a single step.
void ShellPanels::QuickSortListItems(int first, int last, int p, bool textSort, int nameOrder)
{
    Forms::ListView *lv = list(p);
    if (!lv)
        return;
    const int count = lv->ListItems().Count();
    first = std::max(1, first);
    last = std::min(count, last);
    // Fewer than two rows need no sorting, and an empty list ends here before Item(first) is asked
    // for.
    if (last - first < 1)
        return;
    const bool icon = lv->View() == Forms::ListView::lvwIcon;
    const int columns = lv->ColumnHeaders().Count();
    // Pending rows take their places first; then the rows are read from the list's model.
    lv->ListItems().Item(first);
    const Forms::ListViewModel *model = lv->model();
    // The order asks the rows for the texts its column reads.
    const auto text = [&](int row, PanelSort::Field field) -> QString {
        // The order counts rows from 0 inside the range, and so does the model over the whole
        // list: with first at 5, row 0 is itemAt(4).
        const Forms::ListItem *it = model->itemAt(first - 1 + row);
        switch (field) {
        // The kind is the row's key: the icon pass changes the picture a row shows, never its key.
        case PanelSort::FieldKind: return icon ? it->Icon() : it->SmallIcon();
        case PanelSort::FieldText: return it->Text();
        case PanelSort::FieldType: return columns > 1 ? it->SubItems(1) : QString();
        case PanelSort::FieldSize: return columns > 2 ? it->SubItems(2) : QString();
        case PanelSort::FieldDate: return columns > 3 ? it->SubItems(3) : QString();
        }
        return {};
    };
    const std::vector<int> order = textSort ? PanelSort::textOrder(last - first + 1, text, nameOrder)
                                            : PanelSort::order(last - first + 1, text, lv->SortKey(), lv->SortOrder());
    // Rows move whole; the rows outside the range keep their places.
    std::vector<int> oldIndexAt(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i)
        oldIndexAt[size_t(i - 1)] = i;
    // Each new place names the old index of the row that goes there. With 6 rows, first 3, last 5
    // and an order of 2, 0, 1, the table becomes 1, 2, 5, 3, 4, 6.
    for (size_t k = 0; k < order.size(); ++k)
        oldIndexAt[size_t(first - 1) + k] = first + order[k];
    lv->ReorderItems(oldIndexAt);
}

void ShellPanels::RestoreKindIconsAfterSort(int)
{
    // Rows move whole in the sort, keys and shown images with them; only the texts remain.
    SetStatusText(QStringLiteral("Status"), QStringLiteral("Корректировка иконок после сортировки... "));
    SetStatusText(QStringLiteral("Status"), QStringLiteral("Корректировка иконок завершена"));
}

void ShellPanels::srt_listview(int p)
{
    Forms::ListView *lv = list(p);
    if (!lv)
        return;
    m_form.setCursor(Qt::WaitCursor);
    SetStatusText(QStringLiteral("Status"), QStringLiteral("Сортировка..."));
    // Lets the status text and the cursor appear before the sort holds up the event loop.
    Vb::DoEvents();
    try {
        int k = 0;
        // The arrow tells the sort column. Without one k stays 0, which picks row 0 of
        // ColumnSortOrder and leaves the list's sort key as it is.
        for (int h = 1; h <= 4 && h <= lv->ColumnHeaders().Count(); ++h)
            if (lv->ColumnHeaders().Item(h)->HasIcon()) {
                k = h;
                break;
            }
        const int order = ColumnSortOrder[size_t(k)][size_t(p)];
        // The list's own sorting is switched off first, so it can't rearrange rows while the keys
        // change and the rows move.
        lv->setSorted(false);
        // Just the ascending type column goes this way; the descending one falls to the sort by
        // kind groups below.
        if (k == 2 && order == 0) {
            // The list's own sort by the type text: the names in their column's direction, then
            // the types ascending; the list stays sorted so.
            QuickSortListItems(1, lv->ListItems().Count(), p, true, ColumnSortOrder[1][size_t(p)]);
            lv->setSortKey(1);
            lv->setSortOrder(order);
            lv->setSorted(true);
        } else {
            // The panel's own sort: kind groups first, then the arrow's column (none: the list's
            // column as it stands, ascending).
            lv->setSortOrder(order);
            // Back from header to key: an arrow on header 3 sets key 2.
            if (k > 0)
                lv->setSortKey(k - 1);
            StoreKindIconIndexes(p);
            QuickSortListItems(1, lv->ListItems().Count(), p);
            RestoreKindIconsAfterSort(p);
        }
        lv->Refresh();
    } catch (const Vb::VbError &) {
        // the sort leaves the rows as far as it came
    }
    SetStatusText(QStringLiteral("Status"), QStringLiteral("Сортировка завершена"));
    m_form.unsetCursor();
    Vb::DoEvents();
    const PanelState &ps = panel[size_t(p)];
    // Rows still waiting for their picture may now lie before iconStart, so an unfinished pass
    // starts again at row 1. A finished one needs no repeat, as the pictures moved with their
    // rows.
    if (!ps.arcMode && !ps.ftpConnected && !ps.ieCache && !ps.iconDone && state().IconExtractFlag) {
        panel[size_t(p)].iconStart = 1;
        bool large = false, small = false;
        GetPanelIconSize(p, large, small);
        UpdateIcons2(p, small, large, 1);
    }
}

void ShellPanels::ListView1_ColumnClick(int p, int header)
{
    Forms::ListView *lv = list(p);
    if (!lv || header < 1 || header > 4 || header > lv->ColumnHeaders().Count())
        return;
    // A failing step shows its box and the next one runs.
    auto step = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(Boxes::moduleErrorText(QStringLiteral("Form1.Listview1_Columnclick"), e.number(), e.description()),
                          Boxes::vbCritical);
        }
    };
    Forms::ColumnHeader *h = lv->ColumnHeaders().Item(header);
    // A reference into the shared table, so that srt_listview finds the new direction there.
    int &order = ColumnSortOrder[size_t(header)][size_t(p)];
    step([&] {
        // The direction turns when the column already had the arrow. A first click on another
        // column uses the direction remembered for it: one left descending comes back descending.
        if (h->HasIcon())
            order = order == 0 ? 1 : 0;
    });
    step([&] {
        // Clears the arrows of the other columns too, because srt_listview sorts by the first one
        // it finds.
        for (int i = 1; i <= lv->ColumnHeaders().Count(); ++i)
            lv->ColumnHeaders().Item(i)->setIcon(0);
        h->setIcon(order == 0 ? QStringLiteral("SrtUp1") : QStringLiteral("SrtDown1"));
    });
    // The header is drawn with its arrow before the rows are sorted.
    step([] { Vb::DoEvents(); });
    step([&] { srt_listview(p); });
}

// ---- View modes ----

void ShellPanels::markMenu(const QString &menu, const QString &popKey, bool on, bool radio)
{
    if (Forms::Menu *m = m_form.Menus(menu))
        m->setChecked(on);
    // The popup menu may not exist yet, and a key it doesn't hold gives 0; in both cases just the
    // main menu is marked.
    if (PopMenu2)
        if (const int i = PopMenu2->IndexForKey(popKey)) {
            if (radio)
                PopMenu2->setRadioCheck(i, on);
            else
                PopMenu2->setChecked(i, on);
        }
}

// Marks the view items in both menus after the panel's real state, then stores that state and
// writes it to the settings. Callers have to finish their changes to the list first, since the
// values are read from it.
void ShellPanels::Chk_mnuView(int p)
{
    Forms::ListView *lv = list(p);
    if (!lv)
        return;
    using PanelViews::Mode;
    PanelViews::Mode marked{};
    // If no mode fits the state, any is false and the loop takes the mark off each mode.
    const bool any = PanelViews::markedMode(lv->View(), panel[size_t(p)].largeIconOnly, marked);
    for (int m = 0; m < PanelViews::ModeCount; ++m) {
        const Mode mode = static_cast<Mode>(m);
        markMenu(PanelViews::menuName(mode), PanelViews::popKey(mode), any && mode == marked, true);
    }
    const int arrange = lv->Arrange();
    markMenu(QStringLiteral("mnuViewArrLeft"), QStringLiteral("mnuPopViewArrLeft"), arrange == 1, true);
    markMenu(QStringLiteral("mnuViewArrTop"), QStringLiteral("mnuPopViewArrTop"), arrange == 2, true);
    const int labels = lv->TextBackground();
    markMenu(QStringLiteral("mnuViewTransp"), QStringLiteral("mnuPopViewTransp"), labels == 0, true);
    markMenu(QStringLiteral("mnuViewOpague"), QStringLiteral("mnuPopViewOpague"), labels == 1, true);

    PanelView &keys = state().panels[size_t(p)];
    keys.View = lv->View();
    keys.LargeIconOnly = panel[size_t(p)].largeIconOnly;
    keys.SortKey = lv->SortKey();
    keys.SortOrder = lv->SortOrder();
    keys.TextBackground = lv->TextBackground();
    // Up to four widths are kept; headers count from 1, so Widths[0] comes from Item(1).
    for (int c = 0; c < 4 && c < lv->ColumnHeaders().Count(); ++c)
        keys.Widths[size_t(c)] = lv->ColumnHeaders().Item(c + 1)->Width();
    // The nine keys written at once.
    PanelViews::writeKeys(Panels::sectionOf(p), keys, [](const QString &section, const QString &key, const QString &value) {
        QuentaSettings::IniWrite(section, key, value);
    });
}

void ShellPanels::mnuViewGridlines_Click()
{
    Forms::ListView *lv = list(m_form.Ind_listview);
    if (!lv)
        return;
    lv->setGridLines(!lv->GridLines());
    lv->Refresh();
    // The state is read back after the switch, so the check mark shows what the list really has.
    markMenu(QStringLiteral("mnuViewGridlines"), QStringLiteral("mnuPopViewGridlines"), lv->GridLines(), false);
}

void ShellPanels::setArrangement(int arrange)
{
    if (Forms::ListView *lv = list(m_form.Ind_listview)) {
        lv->setArrange(arrange);
        Chk_mnuView(m_form.Ind_listview);
    }
}

void ShellPanels::setLabels(int textBackground)
{
    if (Forms::ListView *lv = list(m_form.Ind_listview)) {
        lv->setTextBackground(textBackground);
        Chk_mnuView(m_form.Ind_listview);
    }
}

// The list that serves the rows follows the view and LargeIconOnly; when it changes, the shown
// images (positions in the old list) go and the icon pass starts again at the top.
void ShellPanels::fitServingList(int p)
{
    Forms::ListView *lv = list(p);
    Forms::ImageList *large = m_large[size_t(p)];
    // Icon view draws from Icons, so the small list doesn't matter there. The caller has to set
    // the new view first and has to know that the panel has a list.
    if (lv->View() != Forms::ListView::lvwIcon) {
        Forms::ImageList *want = panel[size_t(p)].largeIconOnly != 0 ? large : m_small[size_t(p)];
        if (lv->SmallIcons() != want)
            lv->setSmallIcons(want);
    }
}

// Switches the active panel to another view. PanelViews::decide says what is needed; the icon
// lists, the view, the menus and, if necessary, the listing follow in that order.
void ShellPanels::ViewMode(PanelViews::Mode mode)
{
    using PanelViews::Mode;
    const int p = m_form.Ind_listview;
    Forms::ListView *lv = list(p);
    if (!lv)
        return;
    PanelState &ps = panel[size_t(p)];
    // Taken before a list is replaced below; the comparison with servingNow decides whether the
    // shown pictures stay valid.
    Forms::ImageList *servingBefore = lv->View() == Forms::ListView::lvwIcon ? lv->Icons() : lv->SmallIcons();
    const PanelViews::Step step = PanelViews::decide(mode, lv->View(), ps.largeIconOnly,
                                                     [this](int from, int to) { return IsNavigateNeeded(from, to); });
    // Stored now because both fitServingList and Chk_mnuView read it.
    ps.largeIconOnly = step.largeIconOnly;
    auto &items = lv->ListItems();
    // The list and the keys of one view are copied to the other, so the rows keep their kinds. The
    // serving list can then stay the same through the switch, which also saves the pictures
    // already extracted.
    if (step.equalize == PanelViews::Equalize::IconsFromSmall) {
        lv->setIcons(lv->SmallIcons());
        for (Forms::ListItem *it : items)
            it->setIcon(it->SmallIcon());
    } else if (step.equalize == PanelViews::Equalize::SmallFromIcons) {
        lv->setSmallIcons(lv->Icons());
        for (Forms::ListItem *it : items)
            it->setSmallIcon(it->Icon());
    }
    const bool special = ps.arcMode || ps.ieCache || ps.ftpConnected;
    // Filled before the view changes, so the columns have their texts when they appear. Archives,
    // the cache view and FTP sites are left out.
    if (step.fillInfo && !special) {
        m_form.setCursor(Qt::WaitCursor);
        FileInfoColumns(p);
        m_form.unsetCursor();
    }
    lv->setView(step.view);
    fitServingList(p);
    Forms::ImageList *servingNow = lv->View() == Forms::ListView::lvwIcon ? lv->Icons() : lv->SmallIcons();
    // The cache view rebuilds its rows itself. Menus and settings are brought up to date first,
    // because the rest of the method is skipped.
    if (ps.ieCache && cacheView && (step.relist || servingNow != servingBefore)) {
        SetStatusText(QStringLiteral("Command"), PanelViews::statusText(mode));
        if (Forms::ProgressBar *bar = m_form.ProgressBar1())
            bar->setVisible(false);
        Chk_mnuView(p);
        cacheView->viewChanged(p);
        return;
    }
    // A shown position means a different picture in another list, so the positions are cleared and
    // the pass begins at row 1.
    if (servingNow != servingBefore) {
        for (Forms::ListItem *it : items)
            if (it->DisplayedImage() != 0)
                it->setDisplayedImage(0);
        ps.iconStart = 1;
        ps.iconDone = false;
    }
    SetStatusText(QStringLiteral("Command"), PanelViews::statusText(mode));
    if (Forms::ProgressBar *bar = m_form.ProgressBar1())
        bar->setVisible(false);
    Chk_mnuView(p);

    if (step.relist) {
        if (ps.arcMode) {
            // The archive's folder shown again through its reader, with the icons now in use.
            m_form.setCursor(Qt::WaitCursor);
            try {
                ArcFileTable &reader = archives().arcFO(p);
                reader.CurrentDir(reader.aPath());
            } catch (const Vb::VbError &) {
                // the rows stay as they are
            }
            m_form.unsetCursor();
            // These modes end here for an archive, without the move to the ".." row.
            if (mode == Mode::LargeIcons || mode == Mode::List || mode == Mode::List2)
                return;
        } else if (!(mode == Mode::Table && ps.ftpConnected)) {
            SelectNavigate(p);
        }
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
    }
    // Goes on from iconStart, which is 1 after a change of lists. If the pass had finished and
    // nothing was listed again, it lies past the last row, and the call mainly fits the name
    // column to the new view.
    if ((p == 1 || p == 4) && !special) {
        bool large = false, small = false;
        GetPanelIconSize(p, large, small);
        UpdateIcons2(p, small, large, ps.iconStart);
    }
}
