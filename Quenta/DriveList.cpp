/*
 * Copies the drives that Fso lists into DriveInfo rows and answers questions about single drives,
 * where a VbError from Fso becomes an empty text, false or 0.
 */
#include "Quenta/DriveList.h"

#include "Platform/Core/VbError.h"
#include "Platform/Files/Fso.h"

namespace Quenta::DriveList {

QList<DriveInfo> drives()
{
    QList<DriveInfo> out;
    for (const Fso::Drive &d : Fso::Drives()) {
        DriveInfo i;
        i.name = d.Path;
        i.driveType = d.DriveType;
        // Types other than 1 and 4, a network drive (3) included, are shown as "Disk".
        i.kind = d.DriveType == 1 ? QStringLiteral("Floppy") : d.DriveType == 4 ? QStringLiteral("CD") : QStringLiteral("Disk");
        out << i;
    }
    return out;
}

QString volumeLabel(const QString &drive)
{
    try {
        // A longer path works too: "C:\Temp" is cut to "C:".
        const Fso::Drive d = Fso::GetDrive(drive.left(2));
        return d.IsReady ? d.VolumeName : QString();
    } catch (const Vb::VbError &) {
        return {};
    }
}

bool isReady(const QString &letter)
{
    try {
        return Fso::GetDrive(letter.left(1)).IsReady;
    } catch (const Vb::VbError &) {
        return false;
    }
}

int driveType(const QString &letter)
{
    try {
        return Fso::GetDrive(letter.left(1)).DriveType;
    } catch (const Vb::VbError &) {
        return 0;
    }
}

} // namespace Quenta::DriveList
