/*
 * Looks up a letter's addresses in the address book and shows the results in controls lent by the
 * letter window. Both the sender panel and the recipients' list try a photo look-up first and fall
 * back to the owner look-up. When a photo is found for the sender, the captions come from
 * DataPhoto_Reposition, which depends on the owner connecting the reposition signal. Both paths
 * work through the same picPhoto, DataPhoto and ScaledPhoto, so the pointers must be set before
 * either is called.
 */
#include "Perivo/windows/cSenderPhoto.h"

#include "Lomdex/LomdexTypes.h"
#include "Lomdex/cAddressbook.h"
#include "Lomdex/dbPhoto.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Twips.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/formats/MailSettings.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Vb.h"
#include "Lomdex/NullConv.h"
#include "Platform/Jet/DaoErrors.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Settings/Profile.h"

#include <QPainter>

#include <cmath>

namespace PerivoWindows {

namespace {

// Key of the placeholder image; makeImageLists adds it and RefreshLvwPhoto gives it to entries
// without a usable picture.
constexpr const char *kNoPhoto = "NoPhoto";

// The current record of a data control, or nullptr when it has none.
Dao::Recordset *current(Dao::DataControl *data)
{
    if (!data)
        return nullptr;
    Dao::Recordset &rs = data->recordset();
    // An empty recordset, or a position beyond either end, has no record to read, so callers need
    // only one null test.
    if (!rs.isValid() || !rs.isOpen() || rs.eof() || rs.bof())
        return nullptr;
    return &rs;
}

// A field of the current record by one of its names (a joined query qualifies it).
QVariant fieldOf(Dao::Recordset &rs, std::initializer_list<const char *> names, bool *found = nullptr)
{
    // The first name that exists as a column wins, even if its value is Null. The found flag lets
    // a caller tell a missing column from a Null value.
    for (const char *name : names)
        if (const int i = rs.fieldIndex(QString::fromLatin1(name)); i >= 0) {
            if (found)
                *found = true;
            return rs.field(i).Value();
        }
    if (found)
        *found = false;
    return {};
}

} // namespace

cSenderPhoto::cSenderPhoto(Perivo &perivo) : m_perivo(perivo) {}

// The address book is created on first use by book() and owned here; if it was never needed, the
// pointer is null and delete does nothing.
cSenderPhoto::~cSenderPhoto() { delete m_book; }

void cSenderPhoto::makeHiddenControls(QObject *owner)
{
    // The data controls belong to owner through QObject parenting, but picPhoto points at a
    // member, so it is valid only as long as this object lives.
    for (Dao::DataControl **d : {&DataPhoto, &DataResOwners, &DataPersonal, &DataOrg, &DataJobTitle, &DataEmployee})
        *d = new Dao::DataControl(owner);
    picPhoto = &m_picture;
}

cAddressbook &cSenderPhoto::book()
{
    if (!m_book)
        m_book = new cAddressbook;
    return *m_book;
}

void cSenderPhoto::setCaption(Forms::Label *label, const QString &text)
{
    if (!label)
        return;
    label->setText(text);
    // Paints at once instead of waiting for the event loop, so the text appears even while further
    // look-ups are running.
    label->repaint();
}

qint32 cSenderPhoto::photoPerson(Dao::DataControl &data)
{
    Dao::Recordset *rs = current(&data);
    return rs ? qint32(fieldOf(*rs, {"Photo.Personal ID", "Personal ID"}).toInt()) : 0;
}

void cSenderPhoto::makeImageLists(Forms::ImageList &ImlPhoto, Forms::ImageList &ImlPhotoSmall)
{
    QPixmap none(93, 124);
    none.fill(QColor(0xE0, 0xE0, 0xE0));
    {
        // The braces end the painter before the pixmap is copied into a Picture below.
        QPainter p(&none);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.drawEllipse(QRectF(28, 22, 37, 42));
        p.drawRoundedRect(QRectF(14, 70, 65, 54), 18, 18);
    }
    ImlPhoto.setImageWidth(93);
    ImlPhoto.setImageHeight(124);
    // This must be the first image: RefreshLvwPhoto clears the list down to index 1 and relies on
    // the placeholder being there.
    ImlPhoto.Add(QString::fromLatin1(kNoPhoto), Forms::Picture(none));
    const auto small = [](bool envelope) {
        QPixmap pm(16, 16);
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setPen(QColor(0x40, 0x40, 0x40));
        if (envelope) {
            p.drawRect(1, 3, 13, 9);
            p.drawLine(1, 3, 8, 8);
            p.drawLine(8, 8, 14, 3);
        } else {
            p.drawRect(3, 1, 9, 13);
            p.drawEllipse(5, 3, 5, 5);
        }
        return Forms::Picture(pm);
    };
    ImlPhotoSmall.setImageWidth(16);
    ImlPhotoSmall.setImageHeight(16);
    ImlPhotoSmall.Add(QStringLiteral("Photo"), small(false));
    ImlPhotoSmall.Add(QStringLiteral("Email"), small(true));
}

int cSenderPhoto::storedView()
{
    // The default "1" applies only to a missing entry; a stored text without a leading number is
    // read by Val as 0.
    return int(Vb::Val(Profile::GetPrivateProfileString(QStringLiteral("Letter"), QStringLiteral("EMLView"),
                                                        QStringLiteral("1"), 5, MailSettings::iniPath())));
}

Forms::PopupMenu *cSenderPhoto::makeViewMenu(QObject *parent, Forms::ListView &list, Forms::ImageList &smallImages)
{
    auto *menu = new Forms::PopupMenu(parent);
    menu->setOwner(&list);
    menu->setImageList(&smallImages);
    menu->setStyleSwitch(true);
    // The initial check mark follows the view the list has now, so set the view before making the
    // menu.
    const bool photos = list.View() == Forms::ListView::lvwIcon;
    menu->AddItem(QStringLiteral("Фото"), {}, 0, 0, smallImages.IndexOf(QStringLiteral("Photo")) - 1, photos, true,
                  QStringLiteral("Photo"));
    menu->AddItem(QStringLiteral("Список"), {}, 0, 0, smallImages.IndexOf(QStringLiteral("Email")) - 1, !photos, true,
                  QStringLiteral("List"));
    return menu;
}

void cSenderPhoto::markView(Forms::PopupMenu &menu, int view)
{
    // Any view other than lvwIcon counts as the list, so exactly one of the two items is marked.
    const bool photos = view == Forms::ListView::lvwIcon;
    menu.setChecked(menu.IndexForKey(QStringLiteral("Photo")), photos);
    menu.setChecked(menu.IndexForKey(QStringLiteral("List")), !photos);
}

bool cSenderPhoto::chooseView(Forms::PopupMenu &menu, int item, Forms::ListView &list)
{
    // Items count from 1. A number outside the menu gives an empty key, which the next test turns
    // away like any foreign item.
    const QString key = item >= 1 && item <= menu.Count() ? menu.ItemKey(item) : QString();
    if (key != u"Photo" && key != u"List")
        return false;
    const bool photos = key == u"Photo";
    list.setView(photos ? Forms::ListView::lvwIcon : Forms::ListView::lvwList);
    markView(menu, list.View());
    // Themed, the plain list is drawn item by item; the photos end that for the list's container.
    if (MakeGlimra::themeActive()) {
        Mirvane mirvane;
        if (photos)
            mirvane.UnSubClassContainer(list.parentWidget());
        else
            mirvane.AddListview(&list);
    }
    return true;
}

qint64 cSenderPhoto::selectedPerson(Forms::ListView &list)
{
    if (list.ListItems().Count() == 0)
        return 0;
    const Forms::ListItem *item = list.SelectedItem();
    // Reads back the tag set by RefreshLvwPhoto by way of text: 57 becomes "57" and then 57 again.
    // An entry without a known person carries 0, the same answer as no selection.
    return item ? std::llround(Vb::Val(item->Tag().toString())) : 0;
}

void cSenderPhoto::showPersonCard(Forms::Form &window, const QString &appPath, qint64 person)
{
    // A static function has no m_book to use, so the card gets an address book of its own for the
    // length of the call.
    cAddressbook book;
    book.setAppPath(appPath);
    book.setRProject({});
    book.setInsArcPrj(false);
    window.setMousePointer(11);
    book.ShowPersProp(qint32(person));
    window.setMousePointer(0);
}

bool cSenderPhoto::scalePhoto()
{
    // A box without a size falls back to 93 x 124, the size of the placeholder image.
    const QSize box = ScaledPhoto->size().isEmpty() ? QSize(93, 124) : ScaledPhoto->size();
    QImage canvas(box, QImage::Format_RGB32);
    canvas.fill(Forms::oleColor(ScaledPhoto->BackColor()));
    dbPhoto &scaler = dbPhoto::instance();
    // dbPhoto::instance() is shared, and canvas is a local image. The former targets are
    // remembered here and put back after scaling; otherwise the shared object would keep a pointer
    // to a destroyed canvas.
    QImage *const oldFull = scaler.picPhoto(), *const oldScaled = scaler.ScaledPhoto();
    scaler.setPicPhoto(picPhoto);
    scaler.setScaledPhoto(&canvas);
    bool ok = false;
    // A VbError is turned into false here so that the restoring lines below still run.
    try {
        ok = scaler.ScalingPhoto();
    } catch (const Vb::VbError &) {
        ok = false;
    }
    scaler.setPicPhoto(oldFull);
    scaler.setScaledPhoto(oldScaled);
    // On failure the box gets a border and its picture is left as it was, so a caller may read
    // ScaledPhoto->Picture() as the new photo only after true.
    ScaledPhoto->setBorderStyle(ok ? 0 : 1);
    if (ok)
        ScaledPhoto->setPicture(Forms::Picture(QPixmap::fromImage(canvas)));
    return ok;
}

void cSenderPhoto::CreateSenderPhoto(const QString &sender)
{
    ScaledPhoto->setBorderStyle(0);
    if (lblNoPhoto)
        lblNoPhoto->hide();
    setCaption(lblOrg, {});
    setCaption(lblJobTitle, {});
    book().setAppPath(m_perivo.AppPath());
    dbPhoto photo;
    photo.setPicPhoto(picPhoto);
    // This finder only loads the full picture into picPhoto; the scaling is left to scalePhoto,
    // which brings its own canvas.
    photo.setScaledPhoto(nullptr);
    ScaledPhoto->Cls();
    ScaledPhoto->setPicture({});
    const QString address = m_perivo.GetEmail(sender);
    photo.setAppPath(m_perivo.AppPath());
    // "0" stands for no person. It is set before the look-ups, so every way out except a found
    // photo leaves it in place.
    ScaledPhoto->setTag(QStringLiteral("0"));
    if (photo.FindPhotoByEmail(address, *DataPhoto)) {
        photo.loadCurrent(*DataPhoto);
        scalePhoto();
        ScaledPhoto->setTag(QString::number(photoPerson(*DataPhoto)));
        return;
    }
    QString name, org, job, info;
    int kind = -1;
    if (!findOwner(book(), address, &name, &org, &job, &info, &kind))
        return;
    const auto known = [this] {
        ScaledPhoto->setBorderStyle(1);
        if (lblNoPhoto)
            lblNoPhoto->show();
    };
    // A person shows the name, an organisation or job only the organisation, and an employee all
    // three with the dividing line. The border and the no-photo label appear only for persons and
    // employees.
    switch (kind) {
    case oPersonal_ID:
        setCaption(lblName, name);
        if (LineOrg)
            LineOrg->hide();
        known();
        break;
    case oOrganization_ID:
    case oJob_ID:
        setCaption(lblOrg, org);
        if (LineOrg)
            LineOrg->hide();
        break;
    case oEmployees_ID:
        setCaption(lblJobTitle, job);
        setCaption(lblOrg, org);
        setCaption(lblName, name);
        if (LineOrg)
            LineOrg->show();
        known();
        break;
    default:
        break;
    }
}

void cSenderPhoto::ConnectJobTitleData()
{
    book().setAppPath(m_perivo.AppPath());
    const QString db = book().GetDatabasename();
    // Both controls need the address book's database before DataPhoto_Reposition gives them a
    // record source and refreshes them.
    for (Dao::DataControl *d : {DataJobTitle, DataOrg}) {
        d->setDatabaseName(db);
        d->setConnect(QStringLiteral("Access"));
    }
}

void cSenderPhoto::DataPhoto_Reposition()
{
    // Runs inside the look-ups' refreshes: nothing may escape into them.
    try {
        ConnectJobTitleData();
        Dao::Recordset *rs = current(DataPhoto);
        // Without a photo record the sources are emptied and refreshed too, so neither control
        // stays on the previous person's job or organisation.
        if (!rs) {
            DataJobTitle->setRecordSource({});
            DataJobTitle->Refresh();
            DataOrg->setRecordSource({});
            DataOrg->Refresh();
            setCaption(lblJobTitle, {});
            if (LineOrg)
                LineOrg->hide();
            setCaption(lblOrg, {});
            setCaption(lblName, {});
            return;
        }
        setCaption(lblName, m_perivo.NullConvStr(fieldOf(*rs, {"FullName", "PersonalData.FullName"})));
        bool employee = false;
        // The presence of the column, not its value, marks an employee: a Null Job ID still takes
        // the employee path and goes through NullConvLng.
        const QVariant job = fieldOf(*rs, {"Job ID", "Employees.Job ID"}, &employee);
        if (!employee) {
            if (LineOrg)
                LineOrg->hide();
            setCaption(lblOrg, {});
            return;
        }
        if (LineOrg)
            LineOrg->show();
        // A Job ID of 12 ends the query with "where [Job ID]=12;". The value is converted to a
        // number first, so it needs no quoting.
        DataJobTitle->setRecordSource(
            QStringLiteral("Select JobTitles.JobTitle, JobTitles.[Organization ID] from JobTitles where [Job ID]=")
            + QString::number(m_perivo.NullConvLng(job)) + u';');
        DataJobTitle->Refresh();
        Dao::Recordset *title = current(DataJobTitle);
        setCaption(lblJobTitle, title ? m_perivo.NullConvStr(fieldOf(*title, {"JobTitle"})) : QString());
        if (title) {
            QString org;
            const qint32 orgId = m_perivo.NullConvLng(fieldOf(*title, {"Organization ID", "JobTitles.Organization ID"}));
            // A failed search may have left something in org, so it is cleared before it reaches
            // the caption.
            if (!book().FindOrgBySubDiv(*DataOrg, orgId, &org))
                org.clear();
            setCaption(lblOrg, org);
        }
    } catch (const Vb::VbError &) {
    }
}

// The owner look-up of an entry; an address book that does not exist yet knows nobody, so every
// entry is an unknown one (its display name and address), as for a book that lacks it.
bool cSenderPhoto::findOwner(cAddressbook &owners, const QString &entry, QString *name, QString *org, QString *job,
                             QString *info, int *kind)
{
    try {
        return owners.FindInfoByStrEmail(entry, *DataResOwners, *DataPersonal, *DataOrg, *DataJobTitle, *DataEmployee,
                                         name, org, job, info, kind);
    } catch (const Vb::VbError &e) {
        // Only the missing database file is treated as not found; any other error goes on to the
        // caller.
        if (e.number() != Dao::errFileNotFound)
            throw;
        if (info && !entry.trimmed().isEmpty())
            *info = NullConv::GetName(entry) + QStringLiteral(" (") + NullConv::GetEmail(entry).trimmed() + u')';
        return false;
    }
}

void cSenderPhoto::RefreshLvwPhoto(const QString &recipients)
{
    dbPhoto lookup;
    lookup.setAppPath(m_perivo.AppPath());
    lookup.setPicPhoto(picPhoto);
    cAddressbook owners;
    owners.setAppPath(m_perivo.AppPath());
    // Every "," separates; entries keep their blanks.
    const QStringList entries = recipients.isEmpty() ? QStringList() : recipients.split(u',');

    // The view is detached from ImlPhoto while old images are removed and is attached again once
    // only the placeholder remains.
    lvwPhoto->setIcons(nullptr);
    // scalePhoto fills the margins around a photo with this same back colour, so the mask applies
    // to them.
    ImlPhoto->setMaskColor(ScaledPhoto->BackColor());
    lvwPhoto->ListItems().Clear();
    // The scaling surface takes the image list's size, so a scaled photo goes in without being
    // resized again.
    ScaledPhoto->resize(ImlPhoto->ImageWidth() > 0 ? ImlPhoto->ImageWidth() : 93,
                        ImlPhoto->ImageHeight() > 0 ? ImlPhoto->ImageHeight() : 124);
    // Removing from the end keeps the remaining indexes valid: with four images, 4, 3 and 2 go and
    // the placeholder at 1 stays.
    for (int i = ImlPhoto->Count(); i >= 2; --i)
        ImlPhoto->Remove(i);
    lvwPhoto->setIcons(ImlPhoto);

    // Empty entries count too: "a,,b" gives three items. Only a wholly empty recipients text gives
    // none.
    for (const QString &entry : entries) {
        QString icon = QString::fromLatin1(kNoPhoto), text;
        qint32 tag = 0;
        const QString address = m_perivo.GetEmail(entry);
        if (lookup.FindPhotoByEmail(address, *DataPhoto)) {
            lookup.loadCurrent(*DataPhoto);
            if (scalePhoto()) {
                // The key is the entry as typed, not its address, so "a" and " a" get separate
                // images.
                if (ImlPhoto->Exists(entry)) {
                    icon = entry;  // the same entry typed twice shares its image
                } else {
                    try {
                        ImlPhoto->Add(entry, ScaledPhoto->Picture());
                        icon = entry;
                    } catch (const Vb::VbError &) {
                        // A key the image list refuses (a number, say) keeps the placeholder.
                    }
                }
            }
            Dao::Recordset *rs = current(DataPhoto);
            text = (rs ? m_perivo.NullConvStr(fieldOf(*rs, {"FullName", "PersonalData.FullName"})) : QString())
                   + QStringLiteral(" (") + address + u')';
            tag = photoPerson(*DataPhoto);
        } else {
            // findOwner fills text through its info argument. Only an entry of kind oPersonal_ID
            // gets a person's identifier here; the other kinds and unknown entries keep tag 0.
            int kind = -1;
            const bool found = findOwner(owners, entry, nullptr, nullptr, nullptr, &text, &kind);
            if (found && kind == oPersonal_ID)
                if (Dao::Recordset *rs = current(DataPersonal))
                    tag = m_perivo.NullConvLng(fieldOf(*rs, {"Personal ID", "PersonalData.Personal ID"}));
        }
        Forms::ListItem *item = lvwPhoto->ListItems().Add(0, {}, text, icon, QStringLiteral("Email"));
        item->setToolTipText(text);
        item->setTag(tag);
    }
}

} // namespace PerivoWindows
