#pragma once
// The root of the settings model over Tovrel.ini: hands out the settings objects (made per use,
// holding no copies of settings) and opens the settings dialog.

#include "Quenta/cMisc.h"
#include "Quenta/cPath.h"
#include "Quenta/cUserCommand.h"
#include "Quenta/wOptions.h"

#include <QString>

class cOptions {
public:
    // Modality of the settings dialog, as VB's Show takes it.
    enum Modality : qint32 { vbModeless = 0, vbModal = 1 };

    cPath Path() const { return cPath(); }
    // The library's program folder; callers set it to their own program folder first.
    void setAppPath(const QString &value);
    QString AppPath() const;
    wOptions WebOptions() const { return wOptions(); }
    cUserCommand UserCommands(qint32 number) const { return cUserCommand(number); }
    cMisc MiscOptions() const { return cMisc(); }
    // Opens the settings dialog "frmOptions" on the tab and waits until it is closed:
    // 1 after OK, -1 after Cancel (or when no dialog answers).
    qint32 ChangeDlg(qint32 tab = 0, Modality modality = vbModal);
};
