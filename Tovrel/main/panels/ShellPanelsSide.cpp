/*
 * Runs the controls around the file lists and fills the two side lists. The filter strip serves
 * both the view window and the right panel, so Toolbar2_init repaints it for the panel at hand; a
 * filter button only flips that panel's filter, while ApplyFiltr takes over the template and lists
 * again. ShowProgress borrows the status bar's texts on its first call and HideProgress gives them
 * back, so a run has to end with the latter. listSidePanel rebuilds a side list from nothing, and
 * FileInfoColumns fills in columns of rows already listed.
 */
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/PanelSource.h"

// Quick Launch, the application cache, the filter toolbar, the progress bar, information columns.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/windows/FolderBrowser.h"
#include "Quenta/IconExtract.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Background.h"
#include "Tovrel/panels/PanelSide.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>

namespace {

// The hourglass for the time of a listing.
struct BusyPointer {
    // Qt stacks override cursors, so each push needs its pop. The destructor gives it on every way
    // out of a listing, the early return for a missing path included.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- Filter toolbar ----

void ShellPanels::buildFilterToolbar()
{
    Forms::Toolbar *bar = m_form.Toolbar2();
    // Also the mark that the strip is built: callers come here only while it is null, so the
    // handlers below are connected once.
    m_filterImages = Quenta::filterPictures(this);
    bar->setImageList(m_filterImages);
    // The buttons lie side by side from the bar's left edge, as the strip's width counts them.
    bar->setContentsMargins(0, 0, 0, 0);
    if (bar->layout()) {
        bar->layout()->setContentsMargins(0, 0, 0, 0);
        bar->layout()->setSpacing(0);
    }
    for (const Quenta::FilterButton &b : Quenta::filterButtons()) {
        const QString key = QString::fromLatin1(b.key);
        if (bar->Buttons().Exists(key))
            continue;
        // A button that stands for a filter field stays pressed or released; the others are plain
        // push buttons.
        Forms::Button *button =
            bar->Buttons().Add(0, key, {}, b.field ? Forms::Button::tbrCheck : Forms::Button::tbrDefault);
        // The browsers call the last button "Показать организации"; the panels' strip says
        // "Показывать".
        button->setToolTipText(key == QLatin1String("Org") ? QStringLiteral("Показывать организации")
                                                           : QString::fromUtf8(b.tip));
        button->setImage(QString::fromLatin1(b.picture));
    }
    m_form.txtTemplate()->setToolTipText(QStringLiteral("Шаблон имени файлов"));
    connect(bar, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar2_ButtonClick(b->Key()); });
    // Enter in the template box does the same as the ApplyFiltr button.
    connect(m_form.txtTemplate(), &Forms::TextBox::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == 13)
            Toolbar2_ButtonClick(QStringLiteral("ApplyFiltr"));
    });
}

void ShellPanels::Toolbar2_init(int index)
{
    if (!m_filterImages)
        buildFilterToolbar();
    Forms::Toolbar *bar = m_form.Toolbar2();
    Quenta::showFilter(bar, panel[index].filter);
    bar->update();
    // Any panel other than the right one is treated as the view window, here and in the choice of
    // folders below.
    const bool right = index == Panels::RightPanel;
    if (Forms::Image *arrow = m_form.ImgArr()) {
        arrow->setPicture(m_filterImages->Item(right ? QStringLiteral("Right") : QStringLiteral("Down"))->Picture());
        arrow->setToolTipText(right ? QStringLiteral("Фильтр для Правой панели") : QStringLiteral("Фильтр для Окна Просмотра"));
    }
    // The box shows the template the panel was listed with; filter.Template receives the box's
    // text only on ApplyFiltr.
    m_form.txtTemplate()->setText(panel[index].templateUsed);
    const ShellState &s = state();
    SetFilterButtons(index, right ? s.Par_dir4 : s.Par_dir, right ? s.Path4 : s.Path1);
}

void ShellPanels::SetFilterButtons(int index, const QString &parDir, const QString &path)
{
    if (!m_filterImages)
        buildFilterToolbar();
    Forms::Toolbar *bar = m_form.Toolbar2();
    const PanelSide::FilterLayout l = PanelSide::filterLayout(index, parDir, path, m_form.Ind_listview, bar->ButtonWidth());
    // Nothing on the strip has been touched yet, so an unchanged layout costs no repaint and no
    // DoEvents.
    if (l.set == PanelSide::FilterLayout::Unchanged)
        return;
    for (const QString &k : l.visible)
        bar->Buttons().Item(k)->setVisible(true);
    for (const QString &k : l.hidden)
        bar->Buttons().Item(k)->setVisible(false);
    Forms::TextBox *box = m_form.txtTemplate();
    box->setWidth(l.templateWidth);
    box->setVisible(l.templateVisible);
    bar->setLeft(l.toolbarLeft);
    // Room for every button, so that none goes into the toolbar's overflow menu; the strip
    // shows only the visible ones.
    bar->setWidth(std::max(bar->Width(), (bar->Buttons().Count() + 1) * bar->ButtonWidth()));
    // Lets the new layout show at once. Other handlers can run in here, so the panel's state may
    // differ afterwards.
    Vb::DoEvents();
}

qint32 ShellPanels::Toolbar2_v_width() const
{
    Forms::Toolbar *bar = m_form.Toolbar2();
    int visible = 0;
    // Hidden buttons take no room: with five visible ones of 360 the result is 1800, whatever the
    // toolbar's own width.
    for (int i = 1; i <= bar->Buttons().Count(); ++i)
        if (bar->Buttons().Item(i)->Visible())
            ++visible;
    return visible == 0 ? 0 : Vb::CLng(visible * bar->ButtonWidth());
}

void ShellPanels::Toolbar2_ButtonClick(const QString &key)
{
    const int n = m_form.Ind_listview == Panels::RightPanel ? Panels::RightPanel : Panels::ViewPanel;
    ShellState &s = state();
    const bool right = n == Panels::RightPanel;
    // A filter button changes the filter and the strip; the folder is not listed again until
    // ApplyFiltr.
    if (key != QLatin1String("ApplyFiltr")) {
        Quenta::toggleFilter(panel[n].filter, key);
        Toolbar2_init(n);
        Lvwscroll::instance().SetMaxColWidth(list(n));
        return;
    }
    // The template does not apply to the cache view or to an archive.
    if (panel[n].ieCache || GetArcFlag(n) != 0)
        return;
    panelFiltr &f = panel[n].filter;
    f.Template = m_form.txtTemplate()->text();
    // With no parent folder noted, hidden files are switched off. Button and filter field change
    // together, so that the strip shows what the listing will use.
    if ((right ? s.Par_dir4 : s.Par_dir).isEmpty()) {
        if (Forms::Button *b = m_form.Toolbar2()->Buttons().Item(QStringLiteral("ShowHidden")))
            b->setValue(Forms::Button::tbrUnpressed);
        f.ShowHidden = false;
    }
    if (PanelSource *site = panel[n].ftpShown ? sourceOf(n) : nullptr) {
        // The site is connected again with the panel's filter.
        site->setTemplate(n, f.Template);
    } else {
        // The stored work number counts from 0 and Navigate counts from 1: "2" becomes 3, and
        // "-1", no work, becomes 0.
        const int work = int(Vb::Val(right ? s.WN4 : s.WN)) + 1;
        Navigate(right ? s.Path4 : s.Path1, f.Template, n, work, panel[n].altPath, panel[n].altFolders);
        FindTwoDots(n);
    }
    // Navigate can change the folders and the template in use, so the strip is drawn again from
    // the new state.
    Toolbar2_init(n);
    Lvwscroll::instance().SetMaxColWidth(list(n));
}

// ---- Progress bar ----

void ShellPanels::Progressbar_Resize()
{
    Forms::StatusBar *bar = m_form.StatusBar1();
    Forms::Panel *command = StatusPanel(QStringLiteral("Command"));
    Forms::ProgressBar *progress = m_form.ProgressBar1();
    const double h = bar->Height();
    // The progress bar lies inside the status bar with equal margins: at a height of 300 it is 216
    // high and starts 42 below the status bar's top, which leaves 42 under it.
    progress->setHeight(0.72 * h);
    progress->setTop(m_form.ScaleHeight() - h + 0.14 * h);
    // Placed over the Command panel: at a width of 4000 it starts 100 in and is 3880 wide.
    progress->setLeft(bar->Left() + command->Left() + 0.025 * command->Width());
    progress->setWidth(0.97 * command->Width());
}

void ShellPanels::ShowProgress(const QString &step, double value, double max, bool wholePart)
{
    Forms::ProgressBar *progress = m_form.ProgressBar1();
    Forms::Panel *status = StatusPanel(QStringLiteral("Status"));
    Forms::Panel *command = StatusPanel(QStringLiteral("Command"));
    // Only the first call of a run saves the texts. Later calls would save the progress texts
    // themselves, and HideProgress would then bring those back.
    if (!m_progressSaved.active) {
        m_progressSaved = {true, status->Text(), command->Text(), StatusPanel(QStringLiteral("Size"))->Text()};
        Progressbar_Resize();
        progress->show();
    }
    // A maximum of 0 or less keeps the range set before. If the bar refuses the new range, the run
    // goes on with the old one, since the value is clamped to the bar's actual limits.
    if (max > 0 && max != progress->Max()) {
        try {
            progress->setMin(0);
            progress->setMax(max);
        } catch (const Vb::VbError &) {
        }
    }
    // The texts come before the bar moves, so that the bar never runs ahead of them.
    if (!step.isEmpty())
        status->setText(step);
    command->setText(QString());
    // Callers may overshoot: 41 on a bar that ends at 40 is shown as 40.
    const double shown = std::clamp(value, progress->Min(), progress->Max());
    // A run that has done nothing yet claims no percentage.
    if (value > 0 && progress->Max() > 0)
        StatusPanel(QStringLiteral("Size"))->setText(QString::number(PanelSide::percentOf(shown, progress->Max(), wholePart)) +
                                             QStringLiteral(" %"));
    try {
        progress->setValue(shown);
    } catch (const Vb::VbError &) {
    }
}

void ShellPanels::HideProgress(bool giveBackSize)
{
    // Hidden in any case, even when FileInfoColumns or another caller showed it without
    // ShowProgress; texts are given back only if a run had saved them.
    m_form.ProgressBar1()->hide();
    if (!m_progressSaved.active)
        return;
    StatusPanel(QStringLiteral("Status"))->setText(m_progressSaved.status);
    StatusPanel(QStringLiteral("Command"))->setText(m_progressSaved.command);
    // With false the Size panel keeps its present text, for a caller that has put its own there.
    if (giveBackSize)
        StatusPanel(QStringLiteral("Size"))->setText(m_progressSaved.size);
    // Ends the run, so that the next ShowProgress saves the texts afresh.
    m_progressSaved = {};
}

// ---- Quick Launch and the application cache ----

int ShellPanels::Navigate2(const QString &path, const QString &tmpl)
{
    listSidePanel(Panels::QuickLaunchPanel, path, tmpl);
    // The result is 0 in every case, also when the path was not found.
    return 0;
}

int ShellPanels::Navigate3(const QString &path, const QString &tmpl)
{
    listSidePanel(Panels::CachePanel, path, tmpl);
    return 0;
}

void ShellPanels::Refresh_Cache()
{
    const QString cache = Get_Path(Panels::CachePanel);
    // When the cache folder is missing the list stays as it is.
    if (Fso::FolderExists(cache))
        Navigate3(cache, {});
}

void ShellPanels::listSidePanel(int n, const QString &pathIn, const QString &tmpl)
{
    Forms::ListView *lv = list(n);
    const bool cache = n == Panels::CachePanel;
    BusyPointer busy;
    PanelState &ps = panel[n];
    ps.iconStart = 1;
    ps.packNumber = 0;
    lv->setPicture(Forms::Picture());
    // Decides the picture size for the whole listing: 32 pixels in icon view or when largeIconOnly
    // is 1, otherwise 16.
    const bool large = lv->View() == Forms::ListView::lvwIcon || ps.largeIconOnly == 1;
    // Stays off while rows are added, so that they are not sorted one by one; srt_listview orders
    // them at the end.
    lv->setSorted(false);
    QString path = pathIn;
    // A drive root loses its backslash: "C:\" becomes "C:". PathAndSlash puts it back where file
    // names are joined on.
    if (path.size() == 3 && path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // A path to a file is accepted as well as a folder. The cache is not tested here;
    // Refresh_Cache tests it before calling.
    if (!cache && !Fso::FolderExists(path) && !Fso::FileExists(path)) {
        Boxes::MsgBox(QStringLiteral("Путь не найден"), Boxes::vbCritical);
        return;
    }
    QString picture;
    qint32 textColour = 0, backColour = 0, method = DesktopIni::kDefaultMethod;
    DesktopIni::Read_desktop_ini(path, picture, textColour, backColour, method);
    ps.pictureMethod = method;
    ps.pictureFile = picture;
    m_form.PanelBackground[n] = {picture, method};
    StretchPicture(picture, m_form.Controls<Forms::PictureBox>(QStringLiteral("Picture3")), lv, method);
    lv->setForeColor(textColour);
    lv->setBackColor(backColour);

    Forms::ImageList *bigList = LargeImages(n);
    Forms::ImageList *smallList = SmallImages(n);
    // The image lists are detached while rows and pictures are removed, and attached again once
    // they are consistent.
    lv->setIcons(nullptr);
    lv->setSmallIcons(nullptr);
    smallList->setMaskColor(bigList->MaskColor());
    lv->ListItems().Clear();
    // Of the kind images only the first three outlive a listing.
    for (Forms::ImageList *images : {bigList, smallList})
        for (int i = images->Count(); i > 3; --i)
            images->Remove(i);
    lv->setIcons(bigList);
    // When only large icons are wanted, the big list also serves as the small one, so the other
    // views show large pictures too.
    lv->setSmallIcons(ps.largeIconOnly != 0 ? bigList : smallList);

    const QStringList names = PanelSide::sideFileNames(n, path, tmpl);
    if (cache) {
        ShowProgress(QStringLiteral("Файлы Кэша"), 0, names.size());
        Vb::DoEvents();
    }
    Forms::ImageList *images = large ? bigList : smallList;
    cQuenta &q = cQuenta::instance();
    const int size = large ? 32 : 16;
    for (int i = 0; i < names.size(); ++i) {
        const PanelRow row = PanelSide::sideRow(n, path, names.at(i));
        QImage icon;
        // A file without an icon gets a transparent picture of the same size, so every row has a
        // picture to refer to.
        if (!q.Icon_Extract2(q.PathAndSlash(path) + names.at(i), icon, large ? IconSize::Icon32 : IconSize::Icon16) ||
            icon.isNull()) {
            icon = QImage(size, size, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
        }
        // The file's full name is its picture key; a name the list refuses as a key (a number,
        // or a kind picture's key) gets a suffix no file name can carry.
        QString key = row.kind;
        // A file named "123" gets the key "123\1", or "123\2" if that is taken too. The loop tests
        // each candidate again until one is free.
        for (int k = 1; Forms::isNumberLike(key) || images->Exists(key); ++k)
            key = row.kind + QLatin1Char('\\') + QString::number(k);
        images->Add(key, Forms::Picture(QPixmap::fromImage(icon)));
        Forms::ListItem *item = lv->ListItems().Add(0, {}, row.text);
        // The key has to go to the picture property the current view draws from: the small icon
        // everywhere except in plain icon view.
        if (ps.largeIconOnly != 0 || lv->View() != Forms::ListView::lvwIcon)
            item->setSmallIcon(key);
        else
            item->setIcon(key);
        item->setToolTipText(row.toolTip);
        if (!cache)
            item->setTag(row.tag);
        for (int c = Panels::ColType; c <= Panels::ColAttr; ++c)
            item->setSubItems(c, row.sub[c]);
        if (cache)
            ShowProgress({}, i + 1, names.size());
    }
    if (cache) {
        // The rows are complete, so the texts borrowed at the first ShowProgress go back before
        // the panel gets its own status text.
        HideProgress();
        ps.statusText = QStringLiteral("Кэш Приложений");
    }
    lv->setTextBackground(lv->TextBackground());
    srt_listview(n);
    if (!cache)
        ps.statusText = QStringLiteral("Быстрый запуск");
    // Each panel does this once, at a different point: the cache before the display names are put
    // in, Quick Launch after them.
    if (cache)
        AntiThreeDots(n);
    nnShowPanelNames(n);
    if (!cache)
        AntiThreeDots(n);
}

// ---- Information columns ----

void ShellPanels::FileInfoColumns(int index)
{
    Forms::ListView *lv = list(index);
    if (!lv)
        return;
    auto &items = lv->ListItems();
    const int count = items.Count();
    const QString folder = Get_Path(index);
    Forms::ProgressBar *progress = m_form.ProgressBar1();
    Forms::Panel *status = StatusPanel(QStringLiteral("Status"));
    // The bar may already be shown by someone else, so its state is noted and restored.
    // isVisibleTo answers for the bar itself even while the main window is hidden.
    const bool wasVisible = progress->isVisibleTo(&m_form);
    const QString statusWas = status->Text();
    if (count > 0) {
        try {
            progress->setMin(0);
            progress->setMax(count);
        } catch (const Vb::VbError &) {
        }
        Progressbar_Resize();
        progress->show();
        status->setText(QStringLiteral("Считывание информации о файлах"));
    }
    // The columns written below could be the sort key; a sorted list might move rows while the
    // loop walks them by number.
    lv->setSorted(false);
    const qint32 records = nnCount(index);
    // A reference into the panel's state: a missing folder list becomes an empty one there, so
    // that alt->size() below is valid.
    ShellHelpers::PathCollection &alt = panel[index].altFolders;
    if (!alt)
        alt = QStringList();
    for (int i = 1; i <= count; ++i) {
        Forms::ListItem *item = items.Item(i);
        // A column the row lacks reads as empty text, which Vb::Val turns into 0: no record and no
        // alternative folder.
        auto column = [item](int c) {
            try {
                return item->SubItems(c);
            } catch (const Vb::VbError &) {
                return QString();
            }
        };
        const int altNumber = int(Vb::Val(column(Panels::ColAlt)));
        const int record = int(Vb::Val(column(Panels::ColNewName)));
        QString name = item->Text();
        QString type = column(Panels::ColType);
        bool known = true;
        // The row may show a display name. The file itself is found by the name and extension in
        // the record, so these replace the label; a record number past the table leaves the row
        // unknown.
        if (record > 0) {
            if (record <= records) {
                name = nnWinName(index, record);
                type = nnWinExtension(index, record);
            } else {
                known = false;
            }
        }
        QString from = folder;
        // Alternative folders count from 1: number 2 is alt->at(1), and 0 means the panel's own
        // folder. A number past the list leaves the row unknown.
        if (altNumber >= 1) {
            if (altNumber <= alt->size())
                from = alt->at(altNumber - 1);
            else
                known = false;
        }
        // An unknown row keeps its columns, since any file looked up for it might be the wrong
        // one.
        if (known) {
            const PanelSide::InfoColumns c = PanelSide::infoColumns(item->Icon(), name, type, from, state().foldersizeFlag);
            // Only the values that were found are written; for the others the column keeps its
            // text.
            try {
                if (c.size)
                    item->setSubItems(Panels::ColSize, *c.size);
                if (c.date)
                    item->setSubItems(Panels::ColDate, *c.date);
                if (c.attributes)
                    item->setSubItems(Panels::ColAttr, *c.attributes);
            } catch (const Vb::VbError &) {
            }
        }
        try {
            progress->setValue(i);
        } catch (const Vb::VbError &) {
        }
        StatusPanel(QStringLiteral("Command"))->setText(QString());
        StatusPanel(QStringLiteral("Size"))->setText(QString::number(PanelSide::percentOf(i, count, true)) + QStringLiteral(" %"));
    }
    // Matches the test before the loop: for an empty list neither the bar nor the status text was
    // changed.
    if (count > 0) {
        progress->setVisible(wasVisible);
        status->setText(statusWas);
    }
}
