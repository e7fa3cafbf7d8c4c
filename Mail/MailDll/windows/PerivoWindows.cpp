/*
 * Registers the mail windows in one call, each form's class providing its own static
 * registerWindow.
 */
#include "Mail/MailDll/windows/PerivoWindows.h"

#include "Mail/MailDll/windows/frmInsertTable.h"
#include "Mail/MailDll/windows/frmLetter.h"
#include "Mail/MailDll/windows/frmLetter2.h"
#include "Mail/MailDll/windows/frmMsg.h"
#include "Mail/MailDll/windows/frmPack.h"
#include "Mail/MailDll/windows/frmPackProp.h"
#include "Mail/MailDll/windows/frmSelectPack.h"
#include "Mail/MailDll/windows/frmTemplates.h"

namespace PerivoWindows {

void registerWindows()
{
    // (pack lists: registrations here)
    frmSelectPack::registerWindow();
    // (pack window: registrations here)
    frmPackProp::registerWindow();
    frmPack::registerWindow();
    frmLetter2::registerWindow();
    frmLetter::registerWindow();
    frmInsertTable::registerWindow();
    // Has no include of its own here; the class is declared through one of the headers above.
    frmSelectFile::registerWindow();
    frmMsg::registerWindow();
}

} // namespace PerivoWindows
