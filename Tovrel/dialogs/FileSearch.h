#pragma once
// The run of the file search: walks a start folder and every folder below it, depth first in
// pre-order, and reports every file, folder, work, relative, plan and package whose name
// matches one wildcard pattern. It yields to the event loop between files and subfolders at
// least every few milliseconds; stop() asks the run to unwind at its next check (made for every
// entry). Names compared are the names on disk (or in the objects' own files), never display
// names. Each folder is read once (one directory listing, its entry types as the listing gives
// them); the readers of work lists and links run only for folders that hold those files.

#include "Tovrel/services/NameMask.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>

namespace Vb {
class VbError;
}

namespace Dialogs {

// What is searched; read anew in every folder (and for folder names before every subfolder).
struct FindOptions {
    bool files = true;      // chkSimplePrj
    bool folders = true;    // chkFold
    bool works = true;      // chkWork
    bool relatives = true;  // chkRelatives
    bool plans = true;      // chkPlans
    bool packages = true;   // chkPackage
};

// One hit; kind is the icon key of its kind: "File", "CloseFold", "Work", "Relative", "Plans",
// "Package".
struct FindHit {
    QString kind;
    QString name;   // column "Имя"
    QString type;   // column "Тип" (a file's extension)
    QString path;   // column "Путь"
    QString tag;    // position of a work or link (1-based), or the plan or package file name
};

class FileSearch {
public:
    FileSearch();

    std::function<FindOptions()> options;
    // A hit was found (HitCount already counts it).
    std::function<void(const FindHit &)> onHit;
    // Status bar text: panel 1 (folder being searched) or 2 (state and count).
    std::function<void(int panel, const QString &text)> onStatus;
    // Readers of the folder's own files (replaceable; the defaults read the files as stored).
    // The work and link readers are asked only for folders listing "work.lst" or "Relatives.dat".
    std::function<QStringList(const QString &folder)> readWorkNames;
    std::function<QStringList(const QString &folder)> readRelativeNames;
    std::function<QString(const QString &file)> readPlanTitle;
    std::function<QString(const QString &file)> readPackageName;

    // A whole run: clears the stop request and the count, searches, reports the end state.
    void run(const QString &Template, const QString &Path);
    // One folder and everything below it.
    void Find(const QString &Template, const QString &Path, qint32 &HitCount);
    void stop() { m_stopSearch = true; }

    bool Searching() const { return m_searching; }
    bool StopSearch() const { return m_stopSearch; }
    qint32 HitCount() const { return m_hitCount; }
    QString startFolder() const { return m_start; }

    // The standard readers.
    static QStringList worksOf(const QString &folder);
    static QStringList relativesOf(const QString &folder);
    static QString planTitle(const QString &file);
    static QString packageName(const QString &file);

private:
    void findIn(const NameMask::Mask &mask, const QString &Path, const QByteArray &native, qint32 &HitCount);
    bool stopCheck(qint32 HitCount);
    void hit(const FindHit &h, qint32 &HitCount);
    void status(int panel, const QString &text);
    // Lets the event loop run when a time slice has passed since it last ran.
    void yieldSometimes();
    // After an error of one step: true goes on with the next step, false leaves the folder.
    bool goOn(const Vb::VbError &e, const QString &Path);

    bool m_searching = false;
    bool m_stopSearch = false;
    qint32 m_hitCount = 0;
    QString m_start;
    QElapsedTimer m_sinceYield;
    int m_entriesSinceClock = 0;
};

} // namespace Dialogs
