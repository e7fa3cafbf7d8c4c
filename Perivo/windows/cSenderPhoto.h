#pragma once
// cSenderPhoto: the people of a letter as the address book knows them. For the sender it fills
// a panel (photo, name, job title, organisation); for the recipients it fills a list view with
// one item per entry of a recipients text (photo or "NoPhoto", name and address, the person's
// identifier as tag). It owns no window: the letter window hands it its own controls and
// data controls, which it neither creates nor frees.

#include <QImage>
#include <QObject>
#include <QString>

class QWidget;
class Perivo;
class cAddressbook;

namespace Dao {
class DataControl;
}

namespace Forms {
class Form;
class ImageList;
class Label;
class ListView;
class PictureBox;
class PopupMenu;
} // namespace Forms

namespace PerivoWindows {

class cSenderPhoto {
public:
    explicit cSenderPhoto(Perivo &perivo);
    ~cSenderPhoto();
    cSenderPhoto(const cSenderPhoto &) = delete;
    cSenderPhoto &operator=(const cSenderPhoto &) = delete;

    // The sender's photo box; also the surface each recipient's photo is scaled on.
    Forms::PictureBox *ScaledPhoto = nullptr;
    Forms::Label *lblNoPhoto = nullptr;
    Forms::Label *lblName = nullptr;
    Forms::Label *lblJobTitle = nullptr;
    Forms::Label *lblOrg = nullptr;
    QWidget *LineOrg = nullptr;
    // The full picture of the current record of DataPhoto (what the hidden bound box holds).
    QImage *picPhoto = nullptr;
    Dao::DataControl *DataPhoto = nullptr;
    Dao::DataControl *DataResOwners = nullptr, *DataPersonal = nullptr, *DataOrg = nullptr,
                     *DataJobTitle = nullptr, *DataEmployee = nullptr;
    Forms::ListView *lvwPhoto = nullptr;
    // The recipients' photos; its first image, "NoPhoto", is the placeholder.
    Forms::ImageList *ImlPhoto = nullptr;

    // Makes the look-ups' hidden controls as children of owner: the six data controls and the
    // picture picPhoto points to.
    void makeHiddenControls(QObject *owner);
    // The captions of the To menu's one item.
    static QString showListCaption() { return QStringLiteral("Показать Список Получателей"); }
    static QString hideListCaption() { return QStringLiteral("Скрыть Список Получателей"); }

    // Fills the sender panel for the sender text of a letter.
    void CreateSenderPhoto(const QString &sender);
    // Rebuilds lvwPhoto and ImlPhoto for a recipients text (entries split at every ",").
    void RefreshLvwPhoto(const QString &recipients);
    // Name, job title and organisation from the current record of DataPhoto; the owner calls
    // it from DataPhoto's reposition signal.
    void DataPhoto_Reposition();

    // The person identifier of the current photo record (0 without one).
    static qint32 photoPerson(Dao::DataControl &data);
    // The letter windows' photo image lists: "NoPhoto" (93 x 124) in ImlPhoto; "Photo" and
    // "Email" in ImlPhotoSmall.
    static void makeImageLists(Forms::ImageList &ImlPhoto, Forms::ImageList &ImlPhotoSmall);
    // The value of EMLView in the mail settings (the recipients' list view; 1 when missing).
    static int storedView();
    // The view menu of a recipients' list: "Фото" (key "Photo", the large photos) and "Список"
    // (key "List"), the one of the list's view marked.
    static Forms::PopupMenu *makeViewMenu(QObject *parent, Forms::ListView &list, Forms::ImageList &smallImages);
    static void markView(Forms::PopupMenu &menu, int view);
    // The list's view by an item of that menu, marked (themed, "Список" has the list drawn item by
    // item and "Фото" ends that for its container); false for any other item.
    static bool chooseView(Forms::PopupMenu &menu, int item, Forms::ListView &list);
    // The person identifier in the selected item's tag, rounded; 0 without items or selection.
    static qint64 selectedPerson(Forms::ListView &list);
    // The address book's card of a person, waited for under the hourglass.
    static void showPersonCard(Forms::Form &window, const QString &appPath, qint64 person);

private:
    void ConnectJobTitleData();
    cAddressbook &book();
    // Paints picPhoto into ScaledPhoto, fitted and centred on its back colour.
    bool scalePhoto();
    bool findOwner(cAddressbook &owners, const QString &entry, QString *name, QString *org, QString *job, QString *info,
                   int *kind);
    static void setCaption(Forms::Label *label, const QString &text);

    Perivo &m_perivo;
    cAddressbook *m_book = nullptr;
    QImage m_picture;
};

} // namespace PerivoWindows
