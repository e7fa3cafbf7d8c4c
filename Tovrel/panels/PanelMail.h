#pragma once
// The mail and address-book rows of a place: the project key of a folder, the mail packs and
// letters of a project (or of no project) from the mail database, and the persons and office
// objects of the address book. Every value reaches the SQL through the record sources of the
// two libraries, which quote it; the libraries are reached through the hosts the start-up
// installs (PanelMailHost.h, PanelAddressBookHost.h), and without them the functions add nothing.

#include "Tovrel/panels/PanelState.h"

#include <QString>
#include <optional>
#include <vector>

namespace PanelMail {

// Which root a path lies under, its "\\"-completed text compared without regard to case: 0 the
// projects root (tested first, so a path under both counts as a project's), -1 the archive of
// finished projects, 2 neither. An empty root matches every path (IsInsArcPrjByPath).
int RootOf(const QString &path, const QString &prj, const QString &arcPrj);
// The key of a folder: its path relative to the parent of the root it lies under (the projects
// root or the archive of finished projects), so it begins with the root's name; "" for a path
// under neither (GetrProject).
QString ProjectKey(const QString &path, const QString &prj, const QString &arcPrj);
// Whether a folder lies in the archive of finished projects (IsInsArcPrj of the view window's root):
// under the archive root and not under the projects root.
bool InArchive(const QString &folder, const QString &prj, const QString &arcPrj);
// Whether a folder lies at or under the archive root, whatever the projects root.
bool InArchive(const QString &folder, const QString &arcPrj);

// The packs of a project ("" the packs of no project), newest first: kind "Pack", the name,
// tag the pack number, type " Стопка писем". Returns the rows added.
int PackRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows);
// The letters of a project outside packs ("" those of no project), from the last record of the
// list ordered by the date received backwards: kind the mail folder, the subject, tag the key,
// type " только Письмо", size, local date and sender.
int LetterRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows);
// The letters of a pack without the deleted ones, from the last record of the list ordered by
// the date written backwards; rows as LetterRows gives them.
int PackLetterRows(const QString &appPath, qint32 pack, bool inArchive, std::vector<PanelRow> &rows);
// The record source a letter being written is looked up in before it opens for editing: the
// letters of its mail folder ("Outbox", "Rough copies") under the project key (the current
// project of the settings named or not), or those of the pack the panel lists.
QString WrittenLetterSource(const QString &appPath, const QString &mailFolder, const QString &key, qint32 pack,
                            bool currentProjectNamed, bool inArchive);
// Whether the record source holds the letter of that key (false when the database cannot be read).
bool SourceHoldsLetter(const QString &appPath, const QString &source, qint32 key);
// The name of a pack; nullopt when the mail database has no pack of that number.
std::optional<QString> PackName(const QString &appPath, qint32 pack);
// The mail database and its lock file get the Hidden attribute when they lie in the projects root.
void HideDatabaseFiles(const QString &appPath, const QString &prj);
// The persons (kind "User", with withPersons) and office objects (kinds "Org", "SubDiv",
// "JobTitle", "Employee", with withOffice) of a project ("" of no project).
int AddressBookRows(const QString &appPath, const QString &key, bool inArchive, bool withPersons, bool withOffice,
                    std::vector<PanelRow> &rows);

} // namespace PanelMail
