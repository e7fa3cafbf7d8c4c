#include "Lomdex/windows/LomdexWindows.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/dbPhoto.h"
#include "Lomdex/windows/frmAddress.h"
#include "Lomdex/windows/frmCompress.h"
#include "Lomdex/windows/frmMain.h"
#include "Lomdex/windows/frmSelectOrg.h"
#include "Lomdex/windows/frmSelectUsers.h"

#ifdef LOMDEX_HAS_PERIVO
#include "Perivo/Perivo.h"
#endif

#include "Platform/Jet/DataControl.h"

namespace LomdexWindows {

void registerWindows()
{
    frmAddress::registerDialog();
    frmSelectUsers::registerDialog();
    frmSelectOrg::registerDialog();
    frmMain::registerDialog();
    Lomdex::setCompactProgress(&frmCompress::step);
#ifdef LOMDEX_HAS_PERIVO
    // The mail library's pack reports show the newest photo of each sender.
    Perivo::setSenderPhotoLookup([](const QString &address) {
        Dao::DataControl photo;
        dbPhoto finder;
        finder.setAppPath(Lomdex::LibraryAppPath());
        const QByteArray bytes = finder.FindPhotoByEmail(address, photo)
                                     ? photo.recordset().value(QStringLiteral("Photo")).toByteArray()
                                     : QByteArray();
        photo.close();
        return bytes;
    });
#endif
}

} // namespace LomdexWindows
