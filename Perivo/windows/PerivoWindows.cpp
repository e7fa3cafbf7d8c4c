/*
 * Registers the mail windows, supplies the sender photo look-up for pack reports, and keeps a
 * letter window's pointer in step with loading. The photo callback is stored in Perivo and uses
 * only objects it creates itself.
 */
#include "Perivo/windows/PerivoWindows.h"

#include "Perivo/windows/frmInsertTable.h"
#include "Perivo/windows/frmLetter.h"
#include "Perivo/windows/frmLetter2.h"
#include "Perivo/windows/frmMailOptions.h"
#include "Perivo/windows/frmMsg.h"
#include "Perivo/windows/frmPack.h"
#include "Perivo/windows/frmPackProp.h"
#include "Perivo/windows/frmSelectPack.h"
#include "Perivo/windows/frmTemplates.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/dbPhoto.h"
#include "Perivo/Perivo.h"
#include "Platform/Jet/DataControl.h"

#include <QWidget>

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
    // The pack reports show the newest photo of each sender from the address book.
    Perivo::setSenderPhotoLookup([](const QString &address) {
        Dao::DataControl photo;
        dbPhoto finder;
        finder.setAppPath(Lomdex::LibraryAppPath());
        // The Photo field is read only after a successful find, which leaves the data control on
        // the matching record. No match gives an empty array.
        const QByteArray bytes = finder.FindPhotoByEmail(address, photo)
                                     ? photo.recordset().value(QStringLiteral("Photo")).toByteArray()
                                     : QByteArray();
        photo.close();
        return bytes;
    });
    Email::frmMailOptions::registerWindow();
}

QString DHTMLEdit_GetStatusText(const Perivo &perivo, QWidget &view, bool busy, const Html::ViewEvent &DHTMLEdit1)
{
    // The pointer belongs to the top-level window, not the view, so a later call with busy false
    // is needed to remove the wait pointer.
    if (QWidget *w = view.window()) {
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
    return perivo.DHTMLEdit_GetStatusText(DHTMLEdit1);
}

} // namespace PerivoWindows
