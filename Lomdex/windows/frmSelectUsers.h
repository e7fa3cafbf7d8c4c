#pragma once
// "Выбор получателей": the recipients of a letter from the address book. The persons of a
// project (or of another filter of the project toolbar) with a search, the e-mail addresses of
// the person clicked, the chosen persons, and the recipients text built from them.

#include "Lomdex/windows/AddrDLG.h"
#include "Platform/Forms/Form.h"

#include <QImage>
#include <QVariantMap>

#include <functional>
#include <memory>

class Mirvane;
namespace Forms {
class CommandButton;
class ImageList;
class Label;
class ListItem;
class ListView;
class PopupMenu;
class TextBox;
class Toolbar;
}

class frmSelectUsers : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSelectUsers(QWidget *owner = nullptr);
    ~frmSelectUsers() override;

    bool Cancel = false;
    QString rProject;
    bool InsArcPrj = false;
    QString AppPath;
    bool ShowNames = true;
    bool ShowDelim = true;

    // The load (database, data controls, the person list controller) and each activation (the
    // stored views, the lists refilled, the clicked person again).
    void loadWindow();
    void activateWindow();
    // A click on a person: the data controls on him and his addresses listed; the first one
    // becomes his chosen address unless keepAddress.
    void ListView1_ItemClick(Forms::ListItem *item, bool keepAddress = false);
    void LvwEmail_ItemClick(Forms::ListItem *item);
    // ">" (1) and ">>" (2); "x" (1) and "x x" (2).
    void cmdAdd_Click(int index);
    void cmdDel_Click(int index);
    void cmdSearch_Click();
    // Selects the first person whose text matches: the whole search text as its first words,
    // else one word in common (letter case aside).
    static void SearchPartOfString(Forms::ListView *list, const QString &text);
    // The entries of the chosen persons that have an address, joined by ",".
    QString BuildRecipientsText(bool names, bool delim) const;
    // The table (report) or photo (icon) view of ListView1 (1) or ListView2 (2).
    void setView(int list, bool table);
    void tbPrj_ButtonClick(const QString &key);

    Forms::Label *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *lblSelected = nullptr, *lblRes = nullptr;
    Forms::TextBox *txtSearch = nullptr, *txtPrj = nullptr, *txtEmail = nullptr;
    Forms::CommandButton *cmdSearch = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    Forms::CommandButton *cmdAdd[3] = {}, *cmdDel[3] = {};
    Forms::Toolbar *tbPrj = nullptr;
    Forms::ListView *ListView1 = nullptr, *LvwEmail = nullptr, *ListView2 = nullptr;
    Forms::ImageList *ImageList1 = nullptr, *ImageList2 = nullptr, *ImageList3 = nullptr, *ImgLBrowse = nullptr;
    Forms::PopupMenu *mnuPop = nullptr, *mnuPop2 = nullptr;
    Dao::DataControl *DataPersonal, *DataPersonalFull, *DataProjects, *DataEmail, *DataPhoto;
    QImage picPhoto, ScaledPicture;
    AddrDLG dlg;

    // Shows the window modally for the arguments of cAddressbook::GetEMails and answers Cancel
    // and txtEmail.
    static QVariantMap ask(const QVariantMap &arguments);
    static void registerDialog();

private:
    void buildControls();
    void layout();
    void viewMenu(int list, int item);
    void guarded(const QString &where, const std::function<void()> &command);
    std::unique_ptr<Mirvane> m_mirvane;
    bool m_themed = false;
    bool m_layingOut = false;
};
