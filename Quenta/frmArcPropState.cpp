/*
 * Holds the contents of the archiver settings dialog as plain strings and moves them between the
 * boxes and cArcInfo. fill() loads the four tabs and looks for WinRAR; setDefaults(), useWinRar()
 * and browsed() then change the boxes in memory, and nothing reaches the settings until apply()
 * writes the tabs back. Programs are mostly shown in a short form, and stored() turns a box into a
 * full path before it is written or looked for on disk.
 */
#include "Quenta/frmArcPropState.h"

#include "Platform/Core/WinPath.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cArcInfo.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>

namespace {

// The cast ties tab numbers to the values of Archive, so tabs 0 to 3 must keep matching ZIP, RAR,
// ARJ and CAB, the order packerNote() uses.
cArcInfo info(int i)
{
    cArcInfo a;
    a.setArcType(Archive(i));
    a.setAppPath(QuentaSettings::appPath());
    return a;
}

QString shown(const QString &path)
{
    return QuentaSettings::AppRelativePath(path, QuentaSettings::appPath(), 0);
}

QString stored(const QString &box)
{
    return QuentaSettings::AppRelativePath(box, QuentaSettings::appPath(), -1);
}

} // namespace

void frmArcPropState::fill()
{
    for (int i = 0; i < 4; ++i) {
        const cArcInfo a = info(i);
        Boxes &b = Tabs[size_t(i)];
        b.txtPackPath = shown(a.packPath());
        b.txtUnpackPath = shown(a.UnpackPath());
        b.txtKeyPack = a.packKeys();
        b.txtSFXKey = a.sfxKey();
        b.txtDelKey = a.delKey();
        b.txtPackDelim = a.ListDelimPack();
        b.txtKeyUnpack = a.UnpackKeys();
        b.txtKeyUnpack2 = a.UnpackKeysFullPath();
        b.txtUnpackDelim = a.ListDelimUnPack();
    }
    const QString rar = QuentaSettings::GetProgramForExt(QStringLiteral("rar"));
    const QFileInfo fi(WinPath::toNative(rar));
    // Case is ignored, so WinRAR.exe counts; another program registered for rar leaves WinRarPath
    // empty, and useWinRar() then does nothing.
    WinRarPath = !rar.isEmpty() && fi.isFile() && fi.fileName().toLower() == QStringLiteral("winrar.exe") ? rar
                                                                                                           : QString();
}

void frmArcPropState::setDefaults(int i)
{
    // The archivers this system installs, as the settings model defaults them.
    if (i < 0 || i >= 4)
        return;
    const cArcInfo::Defaults d = cArcInfo::defaultsOf(Archive(i));
    // The values must follow the declaration order of Boxes: all are strings, so a swapped pair
    // would compile and fill the wrong boxes.
    Tabs[size_t(i)] = {shown(d.packPath), d.packKeys, d.sfxKey, d.delKey, d.listDelimPack,
                       shown(d.unpackPath), d.unpackKeys, d.unpackKeysFullPath, d.listDelimUnPack};
}

void frmArcPropState::useWinRar(int i)
{
    if (i < 0 || i > 3 || WinRarPath.isEmpty())
        return;
    Boxes &b = Tabs[size_t(i)];
    b.txtUnpackPath = WinRarPath;
    b.txtKeyUnpack = QStringLiteral("e -u");
    b.txtKeyUnpack2 = QStringLiteral("x -u");
    b.txtUnpackDelim = QStringLiteral(" ");
    // Tabs 0 and 1 (ZIP and RAR) also get WinRAR as packer; tabs 2 and 3 keep their packer boxes
    // and change just the unpacker.
    if (i <= 1) {
        b.txtPackPath = WinRarPath;
        b.txtKeyPack = QStringLiteral("u");
        b.txtSFXKey = i == 0 ? QStringLiteral("-sfxZip.sfx") : QStringLiteral("-sfx");
        b.txtPackDelim = QStringLiteral(" ");
        b.txtDelKey = QStringLiteral("d");
    }
}

void frmArcPropState::browsed(int i, bool pack, const QString &file)
{
    // An empty file name leaves the box as it was.
    if (i < 0 || i > 3 || file.isEmpty())
        return;
    (pack ? Tabs[size_t(i)].txtPackPath : Tabs[size_t(i)].txtUnpackPath) = shown(file);
}

QString frmArcPropState::programFile(const QString &box)
{
    const QString path = stored(box);
    return !path.isEmpty() && QFileInfo(WinPath::toNative(path)).isFile() ? path : QString();
}

QString frmArcPropState::packerNote(int i) const
{
    static const char *const kinds[4] = {"ZIP", "RAR", "ARJ", "CAB"};
    if (i < 0 || i > 3 || !Tabs[size_t(i)].txtPackPath.trimmed().isEmpty())
        return {};
    const QString kind = QString::fromLatin1(kinds[i]);
    return QStringLiteral("Упаковщик ") + kind + QStringLiteral(" не установлен: архивы ") + kind
           + QStringLiteral(" можно только просматривать и распаковывать");
}

void frmArcPropState::apply() const
{
    for (int i = 0; i < 4; ++i) {
        cArcInfo a = info(i);
        const Boxes &b = Tabs[size_t(i)];
        a.setpackPath(stored(b.txtPackPath));
        a.setUnpackPath(stored(b.txtUnpackPath));
        a.setpackKeys(b.txtKeyPack);
        a.setsfxKey(b.txtSFXKey);
        a.setdelKey(b.txtDelKey);
        a.setListDelimPack(b.txtPackDelim);
        a.setUnpackKeys(b.txtKeyUnpack);
        a.setUnpackKeysFullPath(b.txtKeyUnpack2);
        a.setListDelimUnPack(b.txtUnpackDelim);
    }
}
