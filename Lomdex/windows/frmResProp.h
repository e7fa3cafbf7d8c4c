#pragma once
// "Свойства ресурса": one phone number, web page or e-mail address of the address book and
// those who use it. It changes nothing in the database.

#include "Platform/Forms/Form.h"

namespace Dao {
class DataControl;
}
namespace Forms {
class CommandButton;
class ImageList;
class Label;
class ListView;
class TextBox;
}

class frmResProp : public Forms::Form {
    Q_OBJECT
public:
    explicit frmResProp(QWidget *owner = nullptr);
    ~frmResProp() override;

    // 0 phone, 1 web page, 2 e-mail address; the Resource ID.
    qint32 resType = 0;
    qint32 Res_ID = 0;

    // What each activation does: the captions, the resource and its users; false when the
    // resource is not there (after the warning; the window then closes itself).
    bool loadResource();
    void FillOwnersList();
    // Asks the box layer for the named dialog "frmResProp" on the resource ("resType", "Res_ID").
    static void open(qint32 resType, qint32 resId);
    // The named dialog "frmResProp": the window shown modally over the active window.
    static void registerDialog();

    Forms::Label *lblResType = nullptr, *lblResUse = nullptr;
    Forms::TextBox *txtResName = nullptr;
    Forms::ListView *lvwOwners = nullptr;
    Forms::CommandButton *cmdExit = nullptr, *cmdAddOwner = nullptr, *cmdDeleteOwner = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Dao::DataControl *DataRes, *DataOwners, *DataOwnersProp;
};
