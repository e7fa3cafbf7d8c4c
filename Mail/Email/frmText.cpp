/*
 * Passes the form its name and owner and keeps the main window by reference; Data1_Reposition is
 * empty.
 */
#include "Mail/Email/frmText.h"

#include "Mail/Email/MDIForm1.h"
#include "Platform/Jet/DataControl.h"

namespace Email {

frmText::frmText(MDIForm1 &main, QWidget *owner) : Forms::Form(QStringLiteral("frmText"), owner), m_main(main)
{
}

frmText::~frmText() = default;

void frmText::Data1_Reposition()
{
}

} // namespace Email
