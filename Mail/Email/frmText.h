#pragma once
// The letter view of the mail client: the header, the sender's photo, the text or HTML body,
// attachments, code pages, the projects and packs of the letter and its delete buttons; it shows
// the letter its data control Data1 stands on.

#include "Platform/Forms/Form.h"

namespace Dao {
class DataControl;
}

namespace Email {

class MDIForm1;

class frmText : public Forms::Form {
    Q_OBJECT
public:
    explicit frmText(MDIForm1 &main, QWidget *owner = nullptr);
    ~frmText() override;

    // The letter on view: the letter list sets its record source and position, then calls
    // Data1_Reposition (also run by the record navigator).
    Dao::DataControl *Data1 = nullptr;
    void Data1_Reposition();

private:
    MDIForm1 &m_main;
};

} // namespace Email
