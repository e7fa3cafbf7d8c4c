/*
 * Lets the user pick mail recipients in a modal window and returns them as one line of text. ask
 * builds the window, loads it, shows it and reads the result after OK or Cancel has hidden it. The
 * shared dlg object fills the left list and applies the project filters, working on controls and
 * data sources that loadWindow hands to it. Selecting a person loads the photo and addresses, and
 * the chosen address is kept in the second column of that person's row. The add buttons copy such
 * rows to the right list, from which the recipients text is rebuilt after each change.
 */
#include "Lomdex/windows/frmSelectUsers.h"

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexTypes.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/dbPhoto.h"
#include "Lomdex/windows/AbWindow.h"
#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

using namespace Lomdex;

namespace {

// Sizes here are in twips, and the code counts 15 of them to a pixel. A thumbnail is therefore
// 1395 / 15 = 93 by 1860 / 15 = 124 pixels.
constexpr double kMinWidth = 8800, kMinHeight = 6105;
constexpr double kThumbWidth = 1395, kThumbHeight = 1860;

// The e-mail addresses of a person: his own, those of his employee records and those of their
// job titles, each once.
QString PersonEmailsSql(qint32 person)
{
    const QString p = QString::number(person);
    // The outer brackets make the ResourceType test apply to all three kinds of owner, and
    // DISTINCT folds an address linked through several of them into one row. The arg call binds to
    // the last literal only, where it fills all three %1 marks, so the field list is never
    // searched for marks.
    return QStringLiteral("SELECT DISTINCT ") + TableFieldList(QStringLiteral("Resources"), GetDatabasePath())
        + QStringLiteral("FROM [Resources] INNER JOIN [ResourcesOwners] ON [Resources].[Resource ID] = "
                         "[ResourcesOwners].[Resource ID] WHERE [Resources].[ResourceType]=2 AND "
                         "(([ResourcesOwners].[OwnerType]=0 AND [ResourcesOwners].[Owner ID]=%1) OR "
                         "([ResourcesOwners].[OwnerType]=4 AND [ResourcesOwners].[Owner ID] IN "
                         "(SELECT [Employee ID] FROM [Employees] WHERE [Personal ID]=%1)) OR "
                         "([ResourcesOwners].[OwnerType]=2 AND [ResourcesOwners].[Owner ID] IN "
                         "(SELECT [Job ID] FROM [Employees] WHERE [Personal ID]=%1)));")
              .arg(p);
}

// The first 16-px picture of a theme name list, for the image lists.
void add(Forms::ImageList *list, const char *key, const char *names, int size = 16)
{
    list->Add(QString::fromLatin1(key), AbWindow::picture(names, QString::fromLatin1(key), size));
}

// Fits a photo into a fixed transparent box without distorting it, so all thumbnails share one
// size. A photo of 186 by 186 pixels is scaled to 93 by 93 and drawn 15 pixels from the top, (124
// - 93) / 2 in whole numbers. A null photo gives a null image, which cmdAdd_Click takes as the
// sign to use the general User picture.
QImage thumbnail(const QImage &photo)
{
    if (photo.isNull())
        return {};
    const QSize box(int(kThumbWidth / 15), int(kThumbHeight / 15));
    QImage out(box, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QImage scaled = photo.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled);
    return out;
}

} // namespace

frmSelectUsers::frmSelectUsers(QWidget *owner) : Forms::Form(QStringLiteral("frmSelectUsers"), owner)
{
    setCaption(QStringLiteral("Выбор получателей"));
    setClientSize(kMinWidth, kMinHeight);
    setKeyPreview(true);
    buildControls();
    connect(this, &Forms::Form::Activate, this, [this] { guarded(QStringLiteral("Form_Activate"), [this] { activateWindow(); }); });
    connect(this, &Forms::Form::Resize, this, [this] { layout(); });
    // m_mirvane is still empty at this point. loadWindow creates it later, and only when a theme
    // is active.
    AbWindow::connectFrame(this, m_mirvane);
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int UnloadMode) {
        // Closed without its buttons: nothing is chosen.
        if (UnloadMode == Forms::vbFormControlMenu)
            Cancel = true;
    });
}

// Defined here, where Mirvane.h is included, because destroying m_mirvane needs the complete type.
frmSelectUsers::~frmSelectUsers() = default;

// Creates the controls, menus, data controls and connections, but touches no data. The positions
// given here are starting values in twips, and layout moves and stretches most of them on each
// resize.
void frmSelectUsers::buildControls()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    add(ImageList1, "Mail", "mail-message mail-unread");
    add(ImageList1, "User", "avatar-default contact-new system-users");
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    add(ImageList2, "User", "avatar-default contact-new system-users", 32);
    ImageList3 = new Forms::ImageList(QStringLiteral("ImageList3"), this);
    add(ImageList3, "User", "avatar-default contact-new system-users", 32);
    ImgLBrowse = new Forms::ImageList(QStringLiteral("ImgLBrowse"), this);
    // The first five keys of the toolbar's pictures must match the keys of its buttons, because
    // loadWindow later gives each button the picture named by its own key.
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Browse", "folder-open"}, {"NoPrj", "mail-unread mail-message"}, {"AllMsg", "mail-message mail-read"},
             {"CurPrj", "folder folder-documents"}, {"HidePackItems", "view-list view-list-text"},
             {"ShowPackItems", "view-list-details view-list-tree"}, {"Projects", "folder-documents folder"},
             {"ArcProjects", "folder-remote package-x-generic"}, {"Exclamation", "dialog-warning"}, {"lt", "go-previous"}})
        add(ImgLBrowse, key, names);

    auto label = [this](const char *name, const char *caption, double left, double top, double width) {
        auto *l = AddControl<Forms::Label>(QLatin1String(name));
        l->setCaption(QString::fromUtf8(caption));
        l->Move(left, top, width, 255);
        return l;
    };
    Label2 = label("Label2", "Поиск :", 60, 90, 1000);
    txtSearch = AddControl<Forms::TextBox>(QStringLiteral("txtSearch"));
    txtSearch->Move(1140, 60, 5400, 315);
    cmdSearch = AddControl<Forms::CommandButton>(QStringLiteral("cmdSearch"));
    cmdSearch->Move(6660, 60, 375, 315);
    cmdSearch->setIcon(QIcon(AbWindow::picture("edit-find system-search", QStringLiteral("?")).pixmap()));
    cmdSearch->setToolTip(QStringLiteral("Найти"));
    Label3 = label("Label3", "Проект :", 60, 480, 1000);
    txtPrj = AddControl<Forms::TextBox>(QStringLiteral("txtPrj"));
    txtPrj->Move(1140, 450, 5400, 315);
    tbPrj = AddControl<Forms::Toolbar>(QStringLiteral("tbPrj"));
    tbPrj->Move(6660, 420, 2100, 390);
    tbPrj->setImageList(ImgLBrowse);
    const struct {
        const char *key, *tip;
        int style;
    } buttons[] = {{"Browse", "Выбрать Составной проект", Forms::Button::tbrDefault},
                   {"CurPrj", "Текущий Составной проект", Forms::Button::tbrCheck},
                   {"Projects", "Проекты/Архив законченных проектов", Forms::Button::tbrDefault},
                   {"NoPrj", "Неотсортированные Персоны", Forms::Button::tbrCheck},
                   {"AllMsg", "Все Персоны", Forms::Button::tbrCheck}};
    for (const auto &b : buttons) {
        Forms::Button *button = tbPrj->Buttons().Add(0, QString::fromLatin1(b.key), {}, b.style, QString::fromLatin1(b.key));
        button->setToolTipText(QString::fromUtf8(b.tip));
    }

    Label4 = label("Label4", "Список всех персон :", 60, 870, 3600);
    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    // At 30 the two lists with the buttons between them fill the width the layout shares out.
    ListView1->Move(30, 1110, 4020, 2400);
    ListView1->setView(Forms::ListView::lvwReport);
    ListView1->setIcons(ImageList2);
    ListView1->setSmallIcons(ImageList1);
    // Needed for the ">" button, which copies every marked row and not just the focused one.
    ListView1->setMultiSelect(true);
    ListView1->setHideSelection(false);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"), 2200);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("E-mail"), 1700);
    LvwEmail = AddControl<Forms::ListView>(QStringLiteral("LvwEmail"));
    LvwEmail->Move(30, 3510, 4020, 1000);
    LvwEmail->setView(Forms::ListView::lvwList);
    LvwEmail->setIcons(ImageList1);
    LvwEmail->setSmallIcons(ImageList1);
    LvwEmail->setHideSelection(false);

    // The number in a button's name is also its index: 1 works on the marked rows and 2 on all
    // rows. The click handlers receive this index.
    auto button = [this](const char *name, const char *caption, const char *tip, double top) {
        auto *b = AddControl<Forms::CommandButton>(QLatin1String(name));
        b->setCaption(QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(tip));
        b->Move(4110, top, 555, 375);
        return b;
    };
    cmdAdd[1] = button("cmdAdd1", ">", "Добавить в список Выбранных выделенные в Списке персон", 2100);
    cmdAdd[2] = button("cmdAdd2", ">>", "Добавить всех в список Выбранных", 2490);
    cmdDel[1] = button("cmdDel1", "x", "Удалить выделенных в списке Выбранных", 3750);
    cmdDel[2] = button("cmdDel2", "x x", "Удалить всех из списка Выбранных", 4140);

    lblSelected = label("lblSelected", "Выбранные персоны :", 4665, 870, 3600);
    ListView2 = AddControl<Forms::ListView>(QStringLiteral("ListView2"));
    ListView2->Move(4665, 1110, 4020, 3400);
    ListView2->setView(Forms::ListView::lvwReport);
    ListView2->setIcons(ImageList3);
    ListView2->setSmallIcons(ImageList1);
    ListView2->setMultiSelect(true);
    ListView2->setHideSelection(false);
    // The headers are hidden but both columns are needed: the second one holds the address that
    // BuildRecipientsText reads.
    ListView2->setHideColumnHeaders(true);
    ListView2->ColumnHeaders().Add(0, {}, {}, 2200);
    ListView2->ColumnHeaders().Add(0, {}, {}, 1700);

    lblRes = label("lblRes", "Получатели:", 60, 4710, 1000);
    // The caption whole in this face; the recipients box starts after it.
    lblRes->setWidth(qMax(lblRes->Width(), Forms::Twips::fromPixelsX(lblRes->fontMetrics().horizontalAdvance(lblRes->Caption()) + 4)));
    txtEmail = AddControl<Forms::TextBox>(QStringLiteral("txtEmail"));
    txtEmail->Move(1140, 4680, 7620, 315);
    AbWindow::okCancel(this, cmdOK, cmdCancel, {6330, 5175, 1095, 375}, {7560, 5175, 1095, 375});
    cmdOK->setDefaultButton(true);

    mnuPop = new Forms::PopupMenu(this);
    mnuPop->setOwner(this);
    mnuPop2 = new Forms::PopupMenu(this);
    mnuPop2->setOwner(this);
    // Both menus get the same items and the same keys, so setView and viewMenu can treat them
    // alike and need only the list number, 1 or 2.
    for (Forms::PopupMenu *m : {mnuPop, mnuPop2}) {
        const int view = m->AddItem(QStringLiteral("Вид"));
        m->AddItem(QStringLiteral("Таблица"), {}, 0, view, -1, true, true, QStringLiteral("Table"));
        m->AddItem(QStringLiteral("Фото"), {}, 0, view, -1, false, true, QStringLiteral("Photo"));
    }
    connect(mnuPop, &Forms::PopupMenu::Click, this, [this](int n) { viewMenu(1, n); });
    connect(mnuPop2, &Forms::PopupMenu::Click, this, [this](int n) { viewMenu(2, n); });
    connect(ListView1, &Forms::ListView::MouseUp, this, [this](int Button, int Shift, double, double) {
        if (Button == Forms::vbRightButton && Shift == 0)
            mnuPop->ShowPopupMenu();
    });
    connect(ListView2, &Forms::ListView::MouseUp, this, [this](int Button, int Shift, double, double) {
        if (Button == Forms::vbRightButton && Shift == 0)
            mnuPop2->ShowPopupMenu();
    });
    connect(ListView1, &Forms::ListView::MouseMove, this, [this](int, int, double x, double y) {
        // The tip shows the person's address from the second column, which may be cut off on
        // screen. Rows without a second column are left alone.
        if (Forms::ListItem *it = ListView1->HitTest(x, y))
            if (ListView1->ColumnHeaders().Count() > 1)
                it->setToolTipText(it->SubItems(1));
    });

    // The loop fills the member pointers through their addresses. Each data control gets this
    // window as its parent and is destroyed with it.
    for (Dao::DataControl **c : {&DataPersonal, &DataPersonalFull, &DataProjects, &DataEmail, &DataPhoto})
        *c = new Dao::DataControl(this);

    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *it) {
        guarded(QStringLiteral("ListView1_ItemClick"), [this, it] { ListView1_ItemClick(it); });
    });
    connect(LvwEmail, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *it) { LvwEmail_ItemClick(it); });
    for (int i : {1, 2}) {
        connect(cmdAdd[i], &Forms::CommandButton::Click, this, [this, i] {
            guarded(QStringLiteral("cmdAdd_Click"), [this, i] { cmdAdd_Click(i); });
        });
        connect(cmdDel[i], &Forms::CommandButton::Click, this, [this, i] { cmdDel_Click(i); });
    }
    connect(cmdSearch, &Forms::CommandButton::Click, this, [this] { cmdSearch_Click(); });
    connect(tbPrj, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        guarded(QStringLiteral("tbPrj_ButtonClick"), [this, key = b->Key()] { tbPrj_ButtonClick(key); });
    });
    // Both buttons only hide the window, so ask can still read Cancel and the recipients box after
    // Show returns.
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] {
        Cancel = false;
        Hide();
    });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] {
        Cancel = true;
        Hide();
    });
}

// Must succeed before the window is shown: it puts in the themed pictures, brings the database up
// to date, points the data controls at it and starts dlg. A VbError outside the theme block passes
// to ask, which then reports a cancelled dialog.
void frmSelectUsers::loadWindow()
{
    m_themed = MakeGlimra::themeActive();
    if (m_themed) {
        // The theme is decoration. A VbError here keeps whatever was done so far, and loading goes
        // on.
        try {
            QImage icon;
            for (const auto &[number, key] : {std::pair{12, "NoPrj"}, std::pair{13, "AllMsg"}})
                if (ExtractLibraryIcon(number, int(IconSize::Icon16), icon) && !icon.isNull()) {
                    ImgLBrowse->Remove(QLatin1String(key));
                    ImgLBrowse->Add(QLatin1String(key), Forms::Picture(QPixmap::fromImage(icon)));
                }
            if (ExtractLibraryIcon(6, int(IconSize::Icon16), icon) && !icon.isNull()) {
                ImageList1->Remove(QStringLiteral("Mail"));
                // Put back at position 1, the place Mail had when buildControls added it first.
                ImageList1->Add(1, QStringLiteral("Mail"), Forms::Picture(QPixmap::fromImage(icon)));
            }
            MakeGlimra &g = MakeGlimra::instance();
            g.MakeXPButton(cmdSearch);
            for (Forms::ListView *l : {LvwEmail, ListView1, ListView2})
                g.MakeXPListview(l);
            g.MakeXPToolbar(tbPrj);
            m_mirvane = std::make_unique<Mirvane>();
            m_mirvane->AddListview(LvwEmail);
        } catch (const Vb::VbError &) {
        }
    }
    // The list is assigned again because pictures in it may have been replaced above. The buttons
    // then look up their pictures by key, so it does not matter that a replaced picture has moved
    // to another position.
    tbPrj->setImageList(ImgLBrowse);
    for (int i = 1; i <= tbPrj->Buttons().Count(); ++i)
        tbPrj->Buttons().Item(i)->setImage(tbPrj->Buttons().Item(i)->Key());
    cQuenta &q = cQuenta::instance();
    q.setAppPath(AppPath);
    const QString db = GetDatabasePath();
    // Runs before any data control is given the database name, so the queries below meet the
    // upgraded tables.
    UpgradeDatabase(db);
    for (Dao::DataControl *c : {DataEmail, DataPersonal, DataPersonalFull, DataPhoto, DataProjects}) {
        c->setDatabaseName(db);
        c->setConnect(QStringLiteral("Access"));
    }
    Cancel = false;
    dlg.CancelEdit = false;
    // dlg holds plain pointers to members of this window and owns none of them. They all have to
    // be set before DbInit, which starts to work with them.
    dlg.DataPersonal = DataPersonal;
    dlg.DataPersonalFull = DataPersonalFull;
    dlg.DataProjects = DataProjects;
    dlg.DataEmail = DataEmail;
    dlg.DataPhoto = DataPhoto;
    dlg.LvwUser = ListView1;
    dlg.tbPrj = tbPrj;
    dlg.txtPrj = txtPrj;
    dlg.picPhoto = &picPhoto;
    dlg.ScaledPhoto = &ScaledPicture;
    dlg.Thumbnails = ImageList2;
    dlg.AppPath = AppPath;
    dlg.rProject = rProject;
    dlg.InsArcPrj = InsArcPrj;
    dlg.DbInit(false);
}

void frmSelectUsers::activateWindow()
{
    // Activate can arrive before loadWindow has set up dlg, and its list pointer tells whether
    // that has happened.
    if (!dlg.LvwUser)
        return;  // not loaded
    cmdSearch->update();
    // The numbers 2 and 3 are those under which viewMenu saves the views of the two lists. Any
    // value other than 0 means the table.
    setView(1, LoadListViewMode(2, ListView1->View()) != 0);
    setView(2, LoadListViewMode(3, ListView2->View()) != 0);
    // Switching the first list refills it, so photo and addresses are brought in line with the
    // selected row afterwards. With no row selected the address list must not keep an earlier
    // person's entries.
    if (Forms::ListItem *it = ListView1->SelectedItem())
        ListView1_ItemClick(it);
    else
        LvwEmail->ListItems().Clear();
    if (Forms::ListItem *it = LvwEmail->SelectedItem())
        LvwEmail_ItemClick(it);
}

// The right list only changes its view. The left one is also refilled, because dlg extracts photos
// only for the photo view, and its selection is then restored.
void frmSelectUsers::setView(int list, bool table)
{
    Forms::PopupMenu *menu = list == 1 ? mnuPop : mnuPop2;
    menu->setChecked(menu->IndexForKey(QStringLiteral("Table")), table);
    menu->setChecked(menu->IndexForKey(QStringLiteral("Photo")), !table);
    if (list == 2) {
        ListView2->setView(table ? Forms::ListView::lvwReport : Forms::ListView::lvwIcon);
        return;
    }
    // The position is kept instead of the item, since the refill may replace the items.
    const int position = ListView1->SelectedItem() ? ListView1->SelectedItem()->Index() : 0;
    ListView1->setView(table ? Forms::ListView::lvwReport : Forms::ListView::lvwIcon);
    dlg.ExtractPhoto = !table;
    dlg.ReFill();
    // The refilled list may be shorter, and in that case no row is selected again.
    if (position > 0 && position <= ListView1->ListItems().Count()) {
        Forms::ListItem *it = ListView1->ListItems().Item(position);
        for (int i = 1; i <= ListView1->ListItems().Count(); ++i)
            ListView1->ListItems().Item(i)->setSelected(false);
        ListView1->setSelectedItem(it);
        it->EnsureVisible();
        ListView1_ItemClick(it);
    }
}

void frmSelectUsers::viewMenu(int list, int item)
{
    Forms::PopupMenu *menu = list == 1 ? mnuPop : mnuPop2;
    const QString key = menu->ItemKey(item);
    // The parent item of the menu has neither key, so a click on it changes nothing.
    if (key != QLatin1String("Table") && key != QLatin1String("Photo"))
        return;
    guarded(QStringLiteral("mnuPopView_Click"), [&] {
        setView(list, key == QLatin1String("Table"));
        // Both views are saved whichever list was changed, so the stored pair always matches the
        // window.
        SaveListViewMode(2, ListView1->View());
        SaveListViewMode(3, ListView2->View());
    });
}

// Loads the photo and the addresses of a person into picPhoto and LvwEmail. With keepAddress the
// address already chosen in the person's row stays; otherwise the first address found is written
// there. A person without addresses keeps the row as it is.
void frmSelectUsers::ListView1_ItemClick(Forms::ListItem *item, bool keepAddress)
{
    if (!item)
        return;
    dlg.LvwUser_ItemClick(item);
    // The newest photo of the person.
    const qint32 person = item->Tag().toInt();
    DataPhoto->setRecordSource(dbPhoto::PhotoOfPersonSql(person));
    DataPhoto->Refresh();
    // Without a photo row the image is made null, so the previous person's photo is not carried
    // over.
    picPhoto = hasRow(*DataPhoto) ? dbPhoto::fromField(DataPhoto->recordset().value(QStringLiteral("Photo"))) : QImage();
    DataEmail->setDatabaseName(GetDatabasePath());
    DataEmail->setRecordSource(PersonEmailsSql(person));
    DataEmail->Refresh();
    AbList mails;
    FillEmailList(*DataEmail, mails);
    AbWindow::show(mails, LvwEmail);
    if (LvwEmail->ListItems().Count() > 0) {
        Forms::ListItem *first = LvwEmail->ListItems().Item(1);
        LvwEmail->setSelectedItem(first);
        // cmdAdd_Click passes keepAddress, because going through the rows would otherwise write
        // the first address over one the user had picked.
        if (!keepAddress)
            LvwEmail_ItemClick(first);
    }
}

// Writes the address into the row selected in the left list, from where cmdAdd_Click copies it. If
// a person has three addresses, clicking the third makes that one the recipient.
void frmSelectUsers::LvwEmail_ItemClick(Forms::ListItem *item)
{
    if (item && ListView1->SelectedItem())
        ListView1->SelectedItem()->setSubItems(1, item->Text());
}

// Copies rows from the left list to the right one, the marked ones for index 1 and all for index
// 2. Each copy carries the name, the person's id as tag and the address as it is now, so a later
// choice in the left list does not change a recipient already added.
void frmSelectUsers::cmdAdd_Click(int index)
{
    const bool table = ListView1->View() == Forms::ListView::lvwReport;
    const int count = ListView1->ListItems().Count();
    Forms::ListItem *selectedBefore = ListView1->SelectedItem();
    for (int i = 1; i <= count; ++i) {
        Forms::ListItem *src = ListView1->ListItems().Item(i);
        if (index == 1 && !src->Selected())
            continue;
        QString icon, smallIcon;
        if (table) {
            // In table view dlg extracts no photos, so each person's photo is loaded here through
            // the click handler, which leaves it in picPhoto.
            ListView1_ItemClick(src, true);
            // Person 42 gets the picture key ID_42. If the same person is added again, the picture
            // already in ImageList3 is used.
            const QString key = QStringLiteral("ID_") + QString::number(src->Tag().toInt());
            const QImage thumb = thumbnail(picPhoto);
            if (!thumb.isNull()) {
                if (!ImageList3->Exists(key))
                    ImageList3->Add(key, Forms::Picture(QPixmap::fromImage(thumb)));
                icon = key;
            } else {
                icon = QStringLiteral("User");
            }
            smallIcon = src->SmallIcon();
        } else {
            // In photo view the row already names its picture in ImageList2. It is copied under
            // the same key, because the right list draws from ImageList3 and cannot see the other
            // one.
            icon = src->Icon();
            if (!ImageList3->Exists(icon) && ImageList2->Exists(icon))
                ImageList3->Add(icon, Forms::Picture(ImageList2->iconOf(icon).pixmap(kThumbWidth / 15, kThumbHeight / 15)));
            smallIcon = QStringLiteral("User");
        }
        Forms::ListItem *item = ListView2->ListItems().Add(0, {}, src->Text(), icon, smallIcon);
        item->setTag(src->Tag());
        item->setToolTipText(QString::number(src->Tag().toInt()));
        item->setSubItems(1, src->SubItems(1));
    }
    // All marks are cleared after the copy and only the row that was selected at the start gets
    // its mark back, so the next ">" does not add the whole group again.
    for (int i = 1; i <= count; ++i)
        ListView1->ListItems().Item(i)->setSelected(false);
    Lvwscroll::instance().SetMaxColWidth(ListView2);
    if (count == 0)
        return;
    if (selectedBefore) {
        ListView1->setSelectedItem(selectedBefore);
        selectedBefore->setSelected(true);
    }
    txtEmail->setText(BuildRecipientsText(ShowNames, ShowDelim));
    ListView1->setFocus();
}

void frmSelectUsers::cmdDel_Click(int index)
{
    // Goes from the end, because removing a row moves the later ones down by one and a forward
    // loop would skip the next.
    for (int i = ListView2->ListItems().Count(); i >= 1; --i)
        if (index == 2 || ListView2->ListItems().Item(i)->Selected())
            ListView2->ListItems().Remove(i);
    txtEmail->setText(BuildRecipientsText(ShowNames, ShowDelim));
    ListView1->setFocus();
}

// Turns the right list into text, one entry per row, joined by commas without spaces. With both
// flags set, the name Anna and an address A give "Anna"<A>, and with names off just <A>. Rows
// without an address are left out, so there can be fewer entries than rows.
QString frmSelectUsers::BuildRecipientsText(bool names, bool delim) const
{
    QStringList entries;
    for (int i = 1; i <= ListView2->ListItems().Count(); ++i) {
        Forms::ListItem *it = ListView2->ListItems().Item(i);
        const QString address = it->SubItems(1);
        if (address.trimmed().isEmpty())
            continue;
        QString entry;
        if (names && !it->Text().trimmed().isEmpty())
            entry = u'"' + it->Text() + u'"';
        entry += delim ? u'<' + address + u'>' : address;
        entries << entry;
    }
    return entries.join(u',');
}

void frmSelectUsers::cmdSearch_Click()
{
    ListView1->setFocus();
    // Old marks go first, so after a search without a result no row is left looking like a hit.
    for (int i = 1; i <= ListView1->ListItems().Count(); ++i)
        ListView1->ListItems().Item(i)->setSelected(false);
    SearchPartOfString(ListView1, txtSearch->text());
}

// Searches in two passes and selects one row at most. The first looks for a name that begins with
// the whole text, the second for a row that shares any single word with it. An earlier row wins
// within a pass, but any hit of the first pass beats the second.
void frmSelectUsers::SearchPartOfString(Forms::ListView *list, const QString &text)
{
    const QString wanted = text.trimmed();
    const int count = list->ListItems().Count();
    if (wanted.isEmpty() || count == 0)
        return;
    Forms::ListItem *found = nullptr;
    for (int i = 1; i <= count && !found; ++i) {
        const QString t = list->ListItems().Item(i)->Text();
        // The match must end at a space or at the end of the name: "Ann" finds "Ann Lee" but not
        // "Annette". Reading the character after the match stays in range, because a name that
        // starts with the text and differs in length must be longer.
        if (t.startsWith(wanted, Qt::CaseInsensitive) && (t.size() == wanted.size() || t.at(wanted.size()) == u' '))
            found = list->ListItems().Item(i);
    }
    if (!found) {
        const QStringList words = wanted.split(u' ');
        for (int i = 1; i <= count && !found; ++i) {
            for (const QString &w : list->ListItems().Item(i)->Text().split(u' ')) {
                const QString word = w.trimmed();
                // Whole words are compared in any order and without regard to case, so "lee ann"
                // finds "Ann Lee" here. Empty pieces left by double spaces are skipped.
                if (std::any_of(words.cbegin(), words.cend(),
                                [&](const QString &s) { return !s.isEmpty() && s.compare(word, Qt::CaseInsensitive) == 0; })) {
                    found = list->ListItems().Item(i);
                    break;
                }
            }
        }
    }
    if (!found)
        return;
    for (int i = 1; i <= count; ++i)
        list->ListItems().Item(i)->setSelected(false);
    list->setSelectedItem(found);
    found->setSelected(true);
    found->EnsureVisible();
    list->setFocus();
}

void frmSelectUsers::tbPrj_ButtonClick(const QString &key)
{
    // The other filter buttons are released before the command runs, so dlg sees only the filter
    // just chosen. The selection may differ afterwards, so the address list is filled again or
    // cleared.
    dlg.ReleaseOtherFilters(key);
    dlg.tbPrj_ButtonClick(key);
    if (Forms::ListItem *it = ListView1->SelectedItem())
        ListView1_ItemClick(it);
    else
        LvwEmail->ListItems().Clear();
    if (Forms::ListItem *it = LvwEmail->SelectedItem())
        LvwEmail_ItemClick(it);
}

// Shares out the client area: the left list with the addresses below it, the buttons, the right
// list, then the recipients box and the OK row. The order matters, as later positions are computed
// from controls already placed.
void frmSelectUsers::layout()
{
    if (m_layingOut || WindowState() == Forms::vbMinimized)
        return;
    // setClientSize below can raise Resize again, and the flag turns that nested call away.
    m_layingOut = true;
    const double SW = ScaleWidth(), SH = ScaleHeight();
    if (SW < kMinWidth || SH < kMinHeight) {
        setClientSize(qMax(SW, kMinWidth), qMax(SH, kMinHeight));
        m_layingOut = false;
        return;
    }
    // At the least height of 6105, with the sizes from buildControls, this gives 6105 - 1110 - 375
    // - 120 - 315 - 240 = 3945. The 120 and 240 together equal the two gaps of 180 used further
    // down, so the OK button ends exactly at the lower edge.
    const double lv2h = qMax(0.0, SH - ListView1->Top() - cmdOK->Height() - 120 - txtEmail->Height() - 240);
    ListView2->setHeight(lv2h);
    // The left list gives up the height of the address list, so both columns end at the same line:
    // 2945 + 1000 = 3945.
    ListView1->setHeight(qMax(0.0, lv2h - LvwEmail->Height()));
    LvwEmail->setTop(ListView1->Top() + ListView1->Height());
    // The 60 covers the left margin and the gap before the buttons, 30 each. At a width of 8800
    // each list gets (8800 - 555 - 60) / 2 = 4092.5, and the right list ends at 8800.
    const double w = qMax(0.0, (SW - cmdAdd[1]->Width() - 60) / 2);
    for (Forms::ListView *l : {ListView1, LvwEmail, ListView2})
        l->setWidth(w);
    // The toolbar is placed first, since the two text boxes take their width from its left edge.
    tbPrj->setLeft(SW - tbPrj->Width() - 60);
    txtPrj->setWidth(qMax(0.0, tbPrj->Left() - txtPrj->Left() - 60));
    txtSearch->setWidth(txtPrj->Width());
    cmdSearch->setLeft(tbPrj->Left());
    const double buttonsLeft = ListView1->Left() + ListView1->Width() + 30;
    for (Forms::CommandButton *b : {cmdAdd[1], cmdAdd[2], cmdDel[1], cmdDel[2]})
        b->setLeft(buttonsLeft);
    ListView2->setLeft(buttonsLeft + cmdAdd[1]->Width());
    cmdCancel->setLeft(ListView2->Left() + ListView2->Width() - cmdCancel->Width() - 30);
    lblSelected->setLeft(ListView2->Left());
    txtEmail->setTop(ListView1->Top() + ListView2->Height() + 180);
    cmdOK->setTop(txtEmail->Top() + txtEmail->Height() + 180);
    cmdCancel->setTop(cmdOK->Top());
    lblRes->setTop(txtEmail->Top());
    // buildControls may have widened the label to fit its caption, so the box starts from the
    // label's real width.
    txtEmail->setLeft(lblRes->Left() + lblRes->Width() + 60);
    txtEmail->setWidth(qMax(0.0, SW - 60 - txtEmail->Left()));
    m_layingOut = false;
}

void frmSelectUsers::guarded(const QString &where, const std::function<void()> &command)
{
    AbWindow::guarded(QStringLiteral("LOMDEX.Dll: frmSelectUsers.") + where, command);
}

// Entry point for callers, with arguments and result as maps. Names and angle brackets are on
// unless the caller turns them off, while missing text arguments become empty and InsArcPrj false.
// The window lives on the stack, so everything needed from it has to be read before returning.
QVariantMap frmSelectUsers::ask(const QVariantMap &arguments)
{
    frmSelectUsers window(QApplication::activeWindow());
    window.AppPath = arguments.value(QStringLiteral("AppPath")).toString();
    window.rProject = arguments.value(QStringLiteral("rProject")).toString();
    window.InsArcPrj = arguments.value(QStringLiteral("InsArcPrj")).toBool();
    window.ShowNames = arguments.value(QStringLiteral("ShowNames"), true).toBool();
    window.ShowDelim = arguments.value(QStringLiteral("ShowDelim"), true).toBool();
    if (!window.AppPath.isEmpty())
        LibraryAppPath() = window.AppPath;
    try {
        window.loadWindow();
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, QStringLiteral("LOMDEX.Dll: frmSelectUsers.Form_Load"));
        // A failed load looks like a cancel to the caller, and the map then has no txtEmail entry.
        return {{QStringLiteral("Cancel"), true}};
    }
    window.Show(Forms::vbModal);
    // The text is taken from the box itself and is returned after a cancel too, so the caller has
    // to check Cancel first.
    return {{QStringLiteral("Cancel"), window.Cancel}, {QStringLiteral("txtEmail"), window.txtEmail->text()}};
}

void frmSelectUsers::registerDialog()
{
    // Makes the dialog available by name through Boxes, which then calls ask. It has to run before
    // the first request for that name.
    Boxes::registerDialog(QStringLiteral("frmSelectUsers"), &frmSelectUsers::ask);
}
