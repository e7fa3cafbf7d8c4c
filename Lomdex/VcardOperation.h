#pragma once
// VcardOperation: merges one vCard file into the address book through the data controls of
// the address book window: the person (or the one already there, when the user chooses to
// complete it), the photo, postal addresses, the organisation chain, job title and employee
// record, e-mail addresses, phones, web pages and the project link. One object per import.
//
// VcardExport: the person card's values written as a vCard file, with the photo as JPEG.

#include "Lomdex/VCard.h"

#include "Platform/Jet/DataControl.h"

#include <QImage>
#include <QString>
#include <QStringList>

class VcardOperation {
public:
    // Bound by the caller: the whole tables, except DataEmployee (the shown person's
    // employee records), DataPhoto and DataProjects (the shown person's rows or the table).
    Dao::DataControl *DataPersonal = nullptr;
    Dao::DataControl *DataOrg = nullptr;
    Dao::DataControl *DataJobTitle = nullptr;
    Dao::DataControl *DataEmployee = nullptr;
    Dao::DataControl *DataAddresses = nullptr;
    Dao::DataControl *DataAddressesOwners = nullptr;
    Dao::DataControl *DataRes = nullptr;
    Dao::DataControl *DataResOwners = nullptr;
    Dao::DataControl *DataRooms = nullptr;
    Dao::DataControl *DataPhoto = nullptr;
    Dao::DataControl *DataProjects = nullptr;
    // Receives the imported photo.
    QImage *picPhoto = nullptr;

    // Reads the card (an empty path lets the user choose the file) and merges it. A file that
    // is no card gets a warning; failures of the database end the import with the error box.
    void ImportFromVCF(const QString &Project, bool InsArcPrj, const QString &FilePath);

    // The import button of the address book window: the file is chosen by the user; a
    // DataPhoto without record source is bound to the Photo table for the import and given its
    // record source back afterwards. True when it was bound (the photo placeholder goes).
    bool ImportForWindow(const QString &Project, bool InsArcPrj);

    // The card last read.
    VCard &card() { return m_card; }

private:
    struct Owner {
        qint32 id = 0;
        qint32 type = 0;
    };
    // What one import has found or made so far.
    struct Import {
        qint32 person = 0;
        bool completing = false;  // an existing person is being completed
        qint32 topOrg = 0, currentOrg = 0;
        Owner office;             // the deepest of organisation, job title, employee record
    };
    void run(const QString &project, bool inArchive, const QString &filePath);
    // The import's passes, in the order run() takes them.
    bool loadCard(const QString &filePath);  // False: no card read
    bool choosePerson(Import &im);           // False: the user cancelled
    void importPhoto(const Import &im);
    void importAddresses();
    bool importOrganisation(Import &im);  // False: the card names no organisation
    void importJobAndEmployee(Import &im);
    void linkAddresses(const Import &im);
    void importEmails(const Import &im);
    void importPhonesAndWebPages(Import &im);
    void linkProject(const Import &im, const QString &project, bool inArchive);
    Owner ownerOf(Import &im, qint32 kind);
    void refreshResources();
    qint32 FindOrAddAddress(const QString &text, qint32 level, qint32 parent);
    qint32 AddPlaceholderEmployee(qint32 person);
    bool FindResource(const QString &text, qint32 type, qint32 &resourceId);
    bool ResourceLinkExists(qint32 resourceId, qint32 ownerId, qint32 ownerType);
    void AddSharedResource(const QString &text, qint32 type, const Owner &owner);
    bool ResourceHasText(qint32 resourceId, qint32 type, const QString &text);
    void AddOwnResource(const QString &text, qint32 type, const Owner &owner);
    void AddResourceWithLink(const QString &text, qint32 type, const Owner &owner);
    qint32 addResourceRow(const QString &text, qint32 type);
    void addLink(qint32 resourceId, const Owner &owner);
    int choose(const QStringList &options, const QString &prompt, bool *cancelled);

    VCard m_card;
};

class VcardExport {
public:
    // What the person card shows.
    QString FormattedName, FamilyName, GivenName, AdditionalName;
    bool HasHomeAddress = false;
    QString Street, City, Region, PostIndex, Country;
    QStringList Emails, OfficeEmails, HomePhones, OfficePhones;
    bool HasPosition = false;
    QString Organization, SubDivision, Title;
    QString HomeWeb, OfficeWeb;  // the selected pages; empty: none
    QImage Photo;                // null: no photo

    // The card as the export builds it.
    VCard toCard() const;
    // Writes the card (an empty path asks for the file); False when cancelled or not written.
    bool ExportToVCF(const QString &filePath = {});
    QString errorText() const { return m_error; }

private:
    QString m_error;
};
