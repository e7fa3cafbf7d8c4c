#pragma once
// "Редактирование Адресов": the directory of postal addresses. One level of the address tree
// at a time (the children of the current element), with the phones of the current element and
// the persons and organisations whose address it is; walking down and up, adding elements and
// phones, renaming and deleting. The result is the current element.

#include "Lomdex/windows/StandardAddress.h"
#include "Platform/Forms/Form.h"

#include <QVariantMap>

#include <functional>
#include <memory>

class Mirvane;
namespace Dao {
class DataControl;
}
namespace Forms {
class CommandButton;
class Frame;
class ImageList;
class Label;
class ListView;
class PictureBox;
class StatusBar;
class TextBox;
class Toolbar;
}

class frmAddress : public Forms::Form {
    Q_OBJECT
public:
    explicit frmAddress(QWidget *owner = nullptr);
    ~frmAddress() override;

    // The current element (0: the top level); after OK the result.
    qint32 aParent_ID = 0;
    // False after OK, true after Cancel, Esc or the close box.
    bool dlgCancel = true;

    // The window's load: themed drawing, the data controls, the list of aParent_ID.
    void loadWindow();
    void FillAddressList();
    // Double-click or Enter on the selected item.
    void activateSelected();
    void Toolbar1_ButtonClick(const QString &key);

    Forms::PictureBox *Picture1 = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::ListView *ListView1 = nullptr;
    Forms::Frame *Frame1 = nullptr;
    Forms::TextBox *txtAddrHome = nullptr, *txtCity = nullptr, *txtRegion = nullptr, *txtCountry = nullptr,
                   *txtPostIndex = nullptr;
    Forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr, *ImageList2 = nullptr;
    Dao::DataControl *Data1, *DataAddressFull, *DataPersonsFull, *DataPersons, *DataOrganizations, *DataPhonesFull,
        *DataPhonesOwners, *DataPhones, *DataAddressesOwners;
    StandardAddress address;

    // Shows the window modally for the arguments of cAddressbook::SelectAddress (aParent_ID,
    // AppPath) and answers dlgCancel and aParent_ID.
    static QVariantMap ask(const QVariantMap &arguments);
    static void registerDialog();

private:
    void buildControls();
    void layout();
    void setToolbarImages();
    // The five add buttons after a move to an element of that level; moveUp: the move went up.
    void setLevelButtons(qint32 aType, bool moveUp);
    void moveUp();
    void moveDown(qint32 id, qint32 aType);
    void addElement(const QString &key);
    void addPhone();
    void editSelected();
    void deleteSelected();
    void DeleteAddressTree();
    void DeleteAddressOwnerLinks(qint32 id);
    // Looks an element up in the whole table: found, its parent and its level.
    bool lookUp(qint32 id, qint32 *parent, qint32 *aType, QString *text);
    void selectItem(const QString &key, const QString &text, qint32 id);
    void guarded(const QString &where, const std::function<void()> &command);
    std::unique_ptr<Mirvane> m_mirvane;
    QList<Dao::DataControl *> m_data;
};
