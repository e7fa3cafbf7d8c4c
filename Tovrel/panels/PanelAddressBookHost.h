#pragma once
// What the shell asks of the address book: its rows in the panels, the project links of its
// objects that follow a project folder, and the windows of its objects. The program's start-up
// installs the host backed by the address-book library (PanelMail::setAddressBookHost); without
// one every member keeps its default: no database, nothing listed, nothing followed, nothing
// opened. Database errors raise Vb::VbError unless a member says otherwise.

#include "Platform/Jet/Dao.h"
#include "Tovrel/panels/PanelState.h"

#include <QString>

#include <vector>

namespace PanelMail {

class AddressBookHost {
public:
    virtual ~AddressBookHost() = default;

    // The address book's database file of the program folder; "" without an address book.
    virtual QString databaseFile(const QString &appPath) const { return {}; }
    // The persons (kind "User") and office objects ("Org", "SubDiv", "JobTitle", "Employee") of
    // a project ("" of no project) as rows; errors are shown. Returns the rows added.
    virtual int rows(const QString &appPath, const QString &key, bool inArchive, bool withPersons, bool withOffice,
                     std::vector<PanelRow> &rows)
    {
        return 0;
    }

    // The project links follow a project folder: moved or renamed, copied, deleted (shift as the
    // delete was asked).
    virtual void folderMoved(const QString &appPath, const QString &fromKey, bool fromArc, const QString &toKey,
                             bool toArc)
    {
    }
    virtual void folderCopied(const QString &appPath, const QString &fromKey, const QString &toKey, bool fromArc,
                              bool toArc)
    {
    }
    virtual void folderDeleted(const QString &appPath, const QString &key, bool inArchive, int shift) {}
    // A person deleted from the book; an office object (kind "Org", "SubDiv", "JobTitle",
    // "Employee") taken out of a project, true when it was linked there.
    virtual void deletePerson(const QString &appPath, qint32 person) {}
    virtual bool unlinkOffice(const QString &appPath, qint32 object, const QString &kind, const QString &key,
                              bool inArchive)
    {
        return false;
    }
    // An object (its owner type) taken from one project to another; sent to the project's twin
    // in the other root.
    virtual void moveObject(const QString &appPath, qint32 id, int ownerType, const QString &fromKey, bool fromArc,
                            const QString &toKey, bool toArc)
    {
    }
    virtual void sendToTwin(const QString &appPath, qint32 id, int ownerType, const QString &key, bool inArchive) {}

    // The statement of the project links at or under key (with its root), and a link's path
    // with its leading folder from replaced by to; whether rows holds the link of an object to
    // a project.
    virtual QString linksUnderSql(const QString &key, bool inArchive) const { return {}; }
    virtual QString replaceLeadingFolder(const QString &path, const QString &from, const QString &to) const
    {
        return path;
    }
    virtual bool linkExists(qint32 id, qint32 ownerType, const QString &key, bool inArchive, Dao::Recordset &rows) const
    {
        return false;
    }

    // The window of an object by its kind: a person's card, or the picker of a job title, an
    // employee or an organisation on it (job, org: the row's own; modal for a job title's).
    virtual void openObject(const QString &appPath, const QString &kind, qint32 id, qint32 job, qint32 org, bool modal)
    {
    }
    // Renames an object of the owner type; the new name, "" when it kept its name.
    virtual QString renameObject(const QString &appPath, qint32 id, int ownerType) { return {}; }
};

// The host installed, or the one without an address book.
AddressBookHost &addressBookHost();
// Installs host (nullptr: none); the caller keeps it.
void setAddressBookHost(AddressBookHost *host);

} // namespace PanelMail
