#pragma once
// "Адресная книга": the person list of a project filter above the card of the selected person
// (names, display name, photos; the office, home and project tabs), with OK and "Отмена". Opened
// as the full window or as the card of one person alone; after the full window closes the
// database is compacted.

#include "Lomdex/dbPhoto.h"
#include "Lomdex/windows/AddrDLG.h"
#include "Lomdex/windows/StandardAddress.h"
#include "Platform/Forms/Form.h"

#include <QImage>
#include <QVariantMap>

#include <functional>
#include <memory>

class Mirvane;
class cSelectOption;
namespace Forms {
class ComboBox;
class CommandButton;
class DataBar;
class Frame;
class ImageList;
class Label;
class ListItem;
class ListView;
class Menu;
class PictureBox;
class ProgressBar;
class SSTab;
class TextBox;
class Toolbar;
}

class frmMain : public Forms::Form {
    Q_OBJECT
public:
    explicit frmMain(QWidget *owner = nullptr);
    ~frmMain() override;

    // Set by the opener before the load; Personal_ID and CancelSelect are read after the close.
    int ShowMode = 0;  // 0 the full window, 1 the card alone
    qint32 Personal_ID = 0;
    qint32 Employee_ID = 0;
    QString rProject;
    bool InsArcPrj = false;
    QString AppPath;
    bool AllPersons = false;
    bool CancelSelect = false;
    dbPhoto AddP;
    StandardAddress sAddress;

    // The load (icons, data controls, the list controller) and each activation (the list or,
    // in card mode, the card of Personal_ID).
    void loadWindow();
    void activateWindow();

    // A new empty person (linked to project when it is not empty) shown in the card.
    void AddRecord(const QString &project, bool inArchive);
    // The filter works in the archive of finished projects.
    bool IsInsArcPrj() const;

    // The person list and its filter.
    void tbPrj_ButtonClick(const QString &key);
    void LvwUser_ItemClick(Forms::ListItem *item);
    void ShowPersonCard();
    bool SelectPersonItem(int index);
    // The list view (true) or the photo view; refilled on the same position and stored.
    void setListView(bool list);
    void ShowFilterButtons();

    // The card.
    void DataPersonal_Reposition();
    void ShowPersonPhoto();
    void LocateCardPerson();
    void cmdAddRecord_Click();
    // Deletes the persons selected in the list, unasked.
    void cmdDeleteRecord_Click();
    void cmdAddPhoto_Click();
    void cmdDeletePhoto_Click();
    void txtFamily_Click();
    // The display-name choices offered, the typed text kept.
    void Combo1_DropDown();
    // Pending edits of the names go into the person's row.
    void storeNames();

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    Forms::Label *Label7 = nullptr, *lblPhoto = nullptr;
    Forms::TextBox *txtPrj = nullptr, *txtFamily = nullptr, *txtName = nullptr, *txtMiddleName = nullptr,
                   *txtOrg = nullptr;
    Forms::TextBox *txtAddrHome = nullptr, *txtCity = nullptr, *txtCountry = nullptr, *txtPostIndex = nullptr,
                   *txtRegion = nullptr;
    Forms::ComboBox *Combo1 = nullptr;
    Forms::Toolbar *tbPrj = nullptr, *Toolbar1 = nullptr;
    Forms::ListView *LvwUser = nullptr, *LvwEmail = nullptr, *LvwOrg = nullptr, *lvwHomeWeb = nullptr,
                    *LvwProjects = nullptr;
    Forms::Frame *FrameProp = nullptr;
    Forms::SSTab *SSTab1 = nullptr, *SSTab2 = nullptr, *SSTab3 = nullptr;
    Forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdAddRecord = nullptr, *cmdDeleteRecord = nullptr,
                         *cmdAddFromVCF = nullptr, *cmdExportToVCF = nullptr, *cmdHelp = nullptr,
                         *cmdAddPhoto = nullptr, *cmdDeletePhoto = nullptr;
    Forms::PictureBox *ScaledPicture = nullptr;
    Forms::DataBar *DataPhotoBar = nullptr;
    Forms::ProgressBar *Progressbar1 = nullptr;
    Forms::ImageList *ImlSelect = nullptr, *ImlPhones = nullptr, *ImageList1 = nullptr, *ImageList2 = nullptr,
                     *ImgLBrowse = nullptr, *ImgLBrowse2 = nullptr, *ImlHome = nullptr;
    Forms::Menu *mnuPop = nullptr, *mnuPopArc = nullptr, *mnuPopViewList = nullptr, *mnuPopViewPhoto = nullptr;
    Dao::DataControl *DataOrgFull, *DataJobTitles, *DataAddressesOwners, *DataPostAddresses, *DataResources,
        *DataResourcesOwners, *DataPhoto, *DataRooms, *DataPersonal, *DataPersonalFull, *DataProjects, *DataHomeEmail,
        *DataEmployee, *DataOrganizations, *DataHomeWeb;
    QImage picPhoto;
    AddrDLG dlg;

    // (card tabs)
    // Positions and office contacts.
    void LvwOrg_ItemClick(Forms::ListItem *item);
    void DataOrganizations_Reposition();
    void DataEmployee_Reposition();
    void GetPositionIds(qint32 &job, qint32 &employee, qint32 &room);
    void cmdAddJobTitle_Click();
    void cmdEditJobTitle_Click();
    // Releases the person from the position selected in LvwOrg; the row stays, vacant.
    void cmdDeleteJobTitle_Click();
    // kind: 0 phone, 1 web page, 2 e-mail.
    void AddOfficeContact(int kind);
    void cmdDeleteOrgEmail_Click();
    // Home e-mails, phones and web pages.
    void AddHomeEmail();
    // DataHomeEmail on the e-mail selected in LvwEmail.
    void LvwEmail_ItemClick();
    void cmdDelete_Click();
    void cmdAddHomePhone_Click();
    void cmdAddHomeWeb_Click();
    void DeleteWebPage(Dao::DataControl &data, Forms::ListView *list);
    void FillHomeAddresses();
    void lvwHome_ItemClick(Forms::ListItem *item);
    // The person's own phones and those of the current home address.
    void DataHomeAddresses_Reposition();
    void cmdDeleteHomeAddress_Click();
    void cmdDeleteHomePhone_Click();
    void cmdDeleteOrgPhone_Click();
    // vCard: the import merges a chosen file (rows stored before a failure stay); the export
    // writes the card as shown.
    void cmdAddFromVCF_Click();
    void cmdExportToVCF_Click();
    // Projects of the person.
    void LvwProjects_ItemClick(Forms::ListItem *item);
    void Toolbar1_ButtonClick(const QString &key);
    void mnuPopAddPrj_Click();
    void mnuPopArc_Click();
    void mnuPopNoSort_Click();
    Forms::TextBox *txtSubDivision = nullptr, *txtTitle = nullptr, *txtRoom = nullptr;
    Forms::ListView *lvwEmailOrg = nullptr, *lvwOrgPhones = nullptr, *LvwOrgWeb = nullptr, *lvwHomePhones = nullptr,
                    *lvwHome = nullptr;
    Dao::DataControl *DataEmailOrg = nullptr, *DataOrgPhones = nullptr, *DataOrgWeb = nullptr, *DataHomePhones = nullptr,
                     *DataHomeAddresses = nullptr;

    // The window for the arguments of the library's opening members (see cAddressbook.h);
    // answers CancelSelect and Personal_ID.
    static QVariantMap ask(const QVariantMap &arguments);
    static void registerDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void buildCard();
    void buildTabs();
    void loadIcons();
    void layout();
    void fitPhotoBar();
    void closeWindow(int &cancel);
    void showNames();
    void fillNameVariants();
    void showContacts(qint32 person);
    void showListMode(bool full);
    void showArchiveButton();
    void setNameBoxes(bool enabled);
    void popup(int button, double x, double y);
    void renameSelected();
    void guarded(const QString &where, const std::function<void()> &command);
    void buildCardTabs();
    void refillOfficeLists();
    void chooseHomeAddress(bool change);
    void visitWebPage(Forms::ListView *list);
    void writeLetter(Forms::ListView *list);
    void storeLabelEdit(Forms::ListView *list, Dao::DataControl *rows, int &cancel, QString &text);

    std::unique_ptr<Mirvane> m_mirvane;
    QImage m_scaled;
    bool m_busy = false;
    bool m_loadingNames = false;
    bool m_namesDirty = false;
    qint32 m_namesOf = 0;
    bool m_themed = false;
    bool m_activated = false;
    bool m_fillingAddresses = false;
    // The option picker of the card's questions, kept so that it offers the last choice again.
    std::shared_ptr<cSelectOption> m_picker;
    cSelectOption &picker();
    void placePicker(float &left, float &top);
    // An input box of the card, at the place of its questions, with no default text.
    QString askAtCard(const QString &prompt, const QString &title = {});
};
