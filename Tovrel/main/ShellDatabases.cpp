/*
 * Joins the shell to the mail, address book and name table libraries, as far as the build includes
 * them. The two checks correct a database's structure at once and report whether they ran, while
 * InstallLibraryHooks registers handlers for later root folder moves and deletions. Each library
 * object is given the program folder before it is asked for a database name or told to change
 * anything.
 */
#include "Tovrel/main/ShellDatabases.h"

#include "Platform/Core/WinPath.h"

#include "NewNameTable/NewNameTable.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/QuentaHooks.h"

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
    perivo.setAppPath(appPath);
    const QString path = perivo.GetDatabaseName();
    const QString folder = perivo.GetDataBaseFolder();
    // A missing projects root ends the check before the caption changes or the database is
    // touched.
    if (folder.isEmpty() || !QFileInfo(WinPath::toNative(folder)).isDir())
        return false;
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
    // The caption callback may be empty; calling an empty std::function would throw.
    if (caption)
        caption(QStringLiteral("Корректировка структуры Адресной книги"));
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

void InstallLibraryHooks(const QString &appPath)
{
    // Each call of the factory makes a new adapter, which the caller then owns.
    setNameTableFactory([] { return std::make_unique<NameTableAdapter<NewNameTable>>(); });
    RootMoveHandlers h;
#if defined(TOVREL_HAS_PERIVO)
    // The program folder is captured by value because the handler runs after this function has
    // returned. Each call works with its own short-lived library object, not the static one of the
    // check.
    h.mailFolderMoved = [appPath](const QString &oldName, const QString &newName, bool oldArc, bool newArc) {
        Perivo perivo;
        perivo.setAppPath(appPath);
        perivo.FolderMoved(oldName, newName, oldArc, newArc);
    };
    h.correctMailDatabase = [](const QString &app) {
        Perivo perivo;
        perivo.setAppPath(app);
        perivo.CorrectDB(perivo.GetDatabaseName());
    };
    h.mailFolderDeleted = [appPath](const QString &projectKey, bool arc, int permanent) {
        Perivo perivo;
        perivo.setAppPath(appPath);
        perivo.FolderDeleted(projectKey, arc, nullptr, nullptr, nullptr, nullptr, qint16(permanent));
    };
#endif
#if defined(TOVREL_HAS_LOMDEX)
    // The argument order differs from the mail handler: each name is followed by its own arc flag
    // here, while there both names come first.
    h.addressFolderMoved = [appPath](const QString &oldName, bool oldArc, const QString &newName, bool newArc) {
        cAddressbook ab;
        ab.setAppPath(appPath);
        Dao::DataControl projects;
        ab.FolderMoved(projects, oldName, oldArc, newName, newArc);
    };
    h.correctAddressBook = [](const QString &app) {
        cAddressbook ab;
        ab.setAppPath(app);
        ab.CorrectDB(ab.GetDatabasename());
    };
#endif
    Q_UNUSED(appPath);
    // Handlers of a library outside the build keep the default they have in RootMoveHandlers.
    setRootMoveHandlers(std::move(h));
}

} // namespace ShellDatabases
