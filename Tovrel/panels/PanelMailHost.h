#pragma once
// What the shell asks of the mail library (the mail database, its packs and letters): record
// sources for the panels' rows, the links of packs and letters that follow a project folder,
// and the pack and letter windows. The program's start-up installs the host backed by the mail
// library (PanelMail::setMailHost); without one every member keeps its default: no database,
// nothing listed, nothing followed, nothing opened. Database errors raise Vb::VbError unless a
// member says otherwise.

#include "Platform/Jet/Dao.h"
#include "Tovrel/panels/PanelState.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace PanelMail {

// A stored letter's header and text.
struct LetterHeads {
    QString to, subject, from, message;
};

// What a pack's properties window left: whether the pack went to another project, else its name.
struct PackChange {
    bool folderChanged = false;
    QString name;
};

class MailHost {
public:
    virtual ~MailHost() = default;

    // The mail database file of the program folder; "" without mail.
    virtual QString databaseFile(const QString &appPath) const { return {}; }

    // The rows of PanelMail::PackRows, LetterRows and PackLetterRows, and the answers of
    // WrittenLetterSource, SourceHoldsLetter, PackName and HideDatabaseFiles.
    virtual int packRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows)
    {
        return 0;
    }
    virtual int letterRows(const QString &appPath, const QString &key, bool inArchive, std::vector<PanelRow> &rows)
    {
        return 0;
    }
    virtual int packLetterRows(const QString &appPath, qint32 pack, bool inArchive, std::vector<PanelRow> &rows)
    {
        return 0;
    }
    virtual QString writtenLetterSource(const QString &appPath, const QString &mailFolder, const QString &key,
                                        qint32 pack, bool currentProjectNamed, bool inArchive)
    {
        return {};
    }
    virtual bool sourceHoldsLetter(const QString &appPath, const QString &source, qint32 key) { return false; }
    virtual std::optional<QString> packName(const QString &appPath, qint32 pack) { return std::nullopt; }
    virtual void hideDatabaseFiles(const QString &appPath, const QString &prj) {}

    // Record sources (SQL over the database file): the packs of a project ("" those of no
    // project); the items of a pack. "" without mail.
    virtual QString packsSource(const QString &appPath, const QString &key, bool inArchive) const { return {}; }
    virtual QString packItemsSource(const QString &appPath, qint32 pack, bool inArchive) const { return {}; }

    // The links of the database follow a project folder (keys relative to the parent of the
    // root, with the root each lies under): moved or renamed, copied, deleted (shift as the
    // delete was asked).
    virtual void folderMoved(const QString &appPath, const QString &fromKey, const QString &toKey, bool fromArc,
                             bool toArc)
    {
    }
    virtual void folderCopied(const QString &appPath, const QString &fromKey, const QString &toKey, bool fromArc,
                              bool toArc)
    {
    }
    virtual void folderDeleted(const QString &appPath, const QString &key, bool inArchive, int shift) {}
    // A pack or a letter of a project deleted (pack: the pack the letter was listed in).
    virtual void deletePack(const QString &appPath, qint32 pack, const QString &key, bool inArchive, int shift) {}
    virtual void deleteLetter(const QString &appPath, qint32 letter, const QString &key, bool inArchive, qint32 pack,
                              int shift)
    {
    }
    // A letter (type 0) or pack (1) copied into a project (into pack, when not 0).
    virtual void copyObject(const QString &appPath, qint32 id, int type, const QString &key, bool inArchive,
                            qint32 pack)
    {
    }
    // A pack, or a letter listed in fromPack, taken from one project to another.
    virtual void movePack(const QString &appPath, qint32 pack, const QString &fromKey, bool fromArc,
                          const QString &toKey, bool toArc)
    {
    }
    virtual void moveLetter(const QString &appPath, qint32 letter, const QString &fromKey, bool fromArc,
                            qint32 fromPack, const QString &toKey, bool toArc)
    {
    }
    // A letter (type 0, listed in pack) or pack (1) of a project sent to the project's twin in
    // the other root; copied there as its backup (pack 0: a letter outside packs).
    virtual void sendToTwin(const QString &appPath, qint32 id, int type, const QString &key, bool inArchive,
                            qint32 pack)
    {
    }
    virtual void copyPackToArchive(const QString &appPath, qint32 pack, const QString &archiveKey) {}
    virtual void copyLetterToArchive(const QString &appPath, qint32 letter, const QString &archiveKey) {}

    // A project folder's move by one rename, its links held around it: prepared (the database
    // file opened, its write lock taken without waiting, the links pointed at the new key in a
    // transaction left open; false while another connection holds the lock), then committed
    // once the folder is in its new place (the connection given back open) or abandoned.
    class HeldMove {
    public:
        virtual ~HeldMove() = default;
        virtual bool prepare(const QString &oldKey, const QString &newKey, bool oldArc, bool newArc,
                             Dao::Database kept) = 0;
        virtual Dao::Database commit(bool *wrote) = 0;
        virtual void abandon() = 0;
    };
    // The held move over the database file; nullptr without mail.
    virtual std::unique_ptr<HeldMove> holdMove(const QString &appPath, const QString &databaseFile) { return nullptr; }

    // The pack window on the packs of a project, first on pack.
    virtual void openPack(const QString &appPath, qint32 pack, const QString &key, bool inArchive) {}
    // A stored letter's header and text; nullopt when there is none of that key.
    virtual std::optional<LetterHeads> readLetter(const QString &appPath, qint32 letter) { return std::nullopt; }
    // The HTML body built from a letter's parts; "" when it has none.
    virtual QString letterHtml(const QString &appPath, qint32 letter) { return {}; }
    // The letter in a composer of its own, modal: html says body is HTML.
    virtual void editLetter(const QString &appPath, qint32 letter, const QString &body, bool html,
                            const LetterHeads &heads, const QString &key, bool inArchive)
    {
    }
    // The mail library's message box.
    virtual void message(const QString &appPath, const QString &text) {}
    // The properties window of pack n among the packs of a project; nullopt when the project
    // lists no such pack.
    virtual std::optional<PackChange> changePack(const QString &appPath, qint32 pack, const QString &key,
                                                 bool inArchive)
    {
        return std::nullopt;
    }
};

// The host installed, or the one without mail.
MailHost &mailHost();
// Installs host (nullptr: none); the caller keeps it.
void setMailHost(MailHost *host);

} // namespace PanelMail
