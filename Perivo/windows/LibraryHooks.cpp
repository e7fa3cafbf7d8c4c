/*
 * Wires the common library's callbacks to the mail database and the address book. A single
 * RootMoveHandlers record is filled first and handed over complete. Each database handler builds
 * its own Perivo or cAddressbook, gives it the program folder and then calls it, so no database
 * object is shared between two calls.
 */
#include "Perivo/windows/LibraryHooks.h"

#include "Druve/BrowseArchivesReader.h"
#include "Lomdex/cAddressbook.h"
#include "NewNameTable/NewNameTable.h"
#include "NewNameTable/frmDlgFO.h"
#include "Perivo/Perivo.h"
#include "Perivo/windows/frmMailOptions.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/QuentaHooks.h"

namespace PerivoWindows {

void installLibraryHooks(const QString &appPath)
{
    setNameTableFactory([] { return std::make_unique<NameTableAdapter<NewNameTable>>(); });
    frmDlgFO::registerWindow();
    RootMoveHandlers h;
    // The folder handlers capture appPath by value because they can run after this function has
    // returned; the two structure checks receive the folder as an argument instead.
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
    // The settings window's "Настроить Почтовый клиент".
    h.mailChangeOptions = &Email::frmMailOptions::ChangeOptionsOf;
    // h is moved away here, so a handler has to be assigned above this line to be installed.
    setRootMoveHandlers(std::move(h));
    Druve::installBrowseArchives();
}

} // namespace PerivoWindows
