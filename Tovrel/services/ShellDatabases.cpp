/*
 * Has the mail and address book libraries correct the structure of their databases, showing a
 * caption first. A build macro governs each library; without it the matching check does nothing
 * and returns false, so callers need no conditional code.
 */
#include "Tovrel/services/ShellDatabases.h"

#include "Platform/Core/WinPath.h"

#include "Platform/Jet/DataControl.h"

#include <QFileInfo>

#if defined(TOVREL_HAS_PERIVO)
#include "Perivo/Perivo.h"
#endif
#if defined(TOVREL_HAS_LOMDEX)
#include "Lomdex/cAddressbook.h"
#endif

namespace ShellDatabases {

bool HasMailLibrary()
{
#if defined(TOVREL_HAS_PERIVO)
    return true;
#else
    return false;
#endif
}

bool HasAddressBookLibrary()
{
#if defined(TOVREL_HAS_LOMDEX)
    return true;
#else
    return false;
#endif
}

bool CheckMailDatabase(const QString &appPath, const std::function<void(const QString &)> &caption)
{
#if defined(TOVREL_HAS_PERIVO)
    // The program keeps one mail library object for its whole run.
    static Perivo perivo;
    // Set at each call, before the names are asked for, because the static object outlives the
    // call.
    perivo.setAppPath(appPath);
    const QString path = perivo.GetDatabaseName();
    const QString folder = perivo.GetDataBaseFolder();
    // Leaving here, before the caption, avoids announcing a check that does not run.
    if (folder.isEmpty() || !QFileInfo(WinPath::toNative(folder)).isDir())
        return false;
    // The callback may be empty; calling an empty std::function would throw.
    if (caption)
        caption(QStringLiteral("Корректировка структуры базы писем ..."));
    perivo.CorrectDB(path);
    return true;
#else
    Q_UNUSED(appPath);
    Q_UNUSED(caption);
    return false;
#endif
}

bool CheckAddressBook(const QString &appPath, const std::function<void(const QString &)> &caption)
{
#if defined(TOVREL_HAS_LOMDEX)
    if (caption)
        caption(QStringLiteral("Корректировка структуры Адресной книги"));
    // Built at the first call and kept until the program ends.
    static cAddressbook ABk;
    ABk.setAppPath(appPath);
    ABk.CorrectDB(ABk.GetDatabasename());
    return true;
#else
    Q_UNUSED(appPath);
    Q_UNUSED(caption);
    return false;
#endif
}

} // namespace ShellDatabases
