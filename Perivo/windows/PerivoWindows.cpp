#include "Perivo/windows/PerivoWindows.h"

#include "Perivo/windows/frmInsertTable.h"
#include "Perivo/windows/frmLetter.h"
#include "Perivo/windows/frmLetter2.h"
#include "Perivo/windows/frmMsg.h"
#include "Perivo/windows/frmPack.h"
#include "Perivo/windows/frmPackProp.h"
#include "Perivo/windows/frmSelectPack.h"
#include "Perivo/windows/frmTemplates.h"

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
    frmSelectFile::registerWindow();
    frmMsg::registerWindow();
}

} // namespace PerivoWindows
