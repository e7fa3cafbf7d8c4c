#pragma once
// Perivo: the mail library's main class over the mail database Email.mdb (in the projects
// root, hidden): field converters and the error box, the record sources of letters, packs and
// their links, creation and upgrade of the database, placing, moving, recycling and deleting
// letters and packs, and keeping the links in step with project folders.
//
// Field values are QVariant: Null is an invalid QVariant, Empty is Perivo::Empty().
// Members without an error trap of their own raise Vb::VbError to the caller (say so below);
// the others show their box and return an empty or zero result.

#include "Platform/Jet/Dao.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Core/VbError.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Filter of the letter and pack record sources: the low three bits are the mode.
enum projectFiltr : int {
    Allmsg = 0,
    NoPrj = 1,
    CurPrj = 2,
    InsCurPrj = 4,
    AllmFolders = 512,
    HidePackItems = 1024,
    NotDeleted = 2048,
};

// Kind of an object linked to a project (Projects.ObjType).
enum MailObjects : int { objLetter = 0, objPack = 1, objRule = 2 };

// Which letters of a pack: all, those outside the recycle bin, only those in it.
enum DeletedMsgStatus : int { ShowAll = 0, HideDeleted = 1, DeletedOnly = 2 };

// What a sorting rule does (Rules.Action).
enum RulesAction : int { intoPack = 1, intoFolder = 2, InsCurPrj1 = 4 };

// How the pack window is opened.
enum frmPackMode : int { ShowMode = 0, PrintMode = 1 };

// The value VB calls Empty (an unset variant), distinct from Null.
struct PerivoEmpty {
    bool operator==(const PerivoEmpty &) const { return true; }
};
Q_DECLARE_METATYPE(PerivoEmpty)

class Perivo {
public:
    Perivo();
    ~Perivo();

    static QVariant Empty();
    static bool isEmpty(const QVariant &v);

    // --- Field converters and the error box -------------------------------------------------
    // No error trap: an impossible conversion raises error 13 to the caller.
    QString NullConvStr(const QVariant &String1) const;
    qint32 NullConvLng(const QVariant &dig) const;
    bool NullConvBool(const QVariant &dig) const;
    QVariant strConvNull(const QVariant &String1) const;
    QVariant lngConvNull(const QVariant &dig) const;
    // "True" for -1, "False" for 0, "" for any other value.
    QString strBoolean(int v) const;
    QString strBoolean(bool v) const { return strBoolean(v ? -1 : 0); }
    // "SELECT [T].[A], [T].[B] from T " of the mail database's table. Raises.
    QString EnumRecordsetFields(const QString &tbName);
    // "Ошибка № n в пп modName" + CR LF + description, critical icon, title "Perivo".
    QVariant msgError(const Vb::VbError &err, const QString &modName) const;
    QVariant msgError(int number, const QString &description, const QString &modName) const;
    // Shows Msg in the long-text window (named dialog "frmMsg": in "Msg", "Title"; out "OK",
    // "Msg"); with EditMsg and OK, Msg receives the edited text.
    void msgbox1(QString &Msg, bool EditMsg = false, const QString &Title = {});

    // --- Record sources of packs and letters (no error trap) ---------------------------------
    QString GetPacksRecordSource(const QString &rProject, int dbFlags = CurPrj, bool ShowDeleted = false,
                                 bool InsArcPrj = false);
    QString GetPacksItemRecordSource(qint32 PackNumber, bool ShowDeleted = false, bool InsArcPrj = false);
    QString GetPackMsgRecordSource(qint32 PackNumber, int ShowDeleted = HideDeleted, bool InsArcPrj = false);
    QString GetAttachRecordSource(qint32 msgNumber);
    qint32 DeletedMsgCount(qint32 PackNumber);
    // Rules of a pack (intoPack, Param = pack) or of folders at or under Param (InsCurPrj1).
    QString GetRulesRecordsource2(int Action, const QString &Param, bool InsArcPrj = false);

    // --- Deleting packs ---------------------------------------------------------------------
    // Shift 0: the pack and its letters to the recycle bin, result 0. Shift not 0: the pack
    // leaves rProject and, held by no project any more, the database; result: links left.
    qint32 DeletePack2(qint32 Pack_N, const QString &rProject = {}, bool InsArcPrj = false, qint16 Shift = 0);
    void DelPackIntoRecycleBin(Dao::DataControl &DataPacks, Dao::DataControl *DataTb1 = nullptr);
    void DeletePack(Dao::DataControl &DataPacks, Dao::DataControl *DataRules = nullptr,
                    Dao::DataControl *DataTb1 = nullptr, Dao::DataControl *dataAttach = nullptr);
    void DeletePackRules(Dao::DataControl *DataRules, qint32 PackNumber);

    // --- Letters and packs between projects and the archive ----------------------------------
    void ArcPrjOp2(qint32 Obj_ID, int ObjType, const QString &fromFolder, bool fromInsArcPrj,
                   qint32 fromPackNumber = 0, Dao::Recordset *RS = nullptr, Dao::Recordset *RSP = nullptr,
                   Dao::Recordset *RSR = nullptr);
    void ArcPrjOp(Dao::DataControl &Data1, const QString &FieldName = QStringLiteral("Folder"));
    void ArcPrjOpPack(Dao::DataControl &DataPacks, Dao::DataControl *DataTb1 = nullptr,
                      Dao::DataControl *DataRules = nullptr);

    // --- Mail database file -----------------------------------------------------------------
    // The program folder, one value for the whole library.
    QString AppPath() const;
    void setAppPath(const QString &path);
    QString GetDataBaseFolder();
    // Full path of Email.mdb; moves an older copy out of the settings folder once. Raises.
    QString GetDatabaseName();
    // Opens (or restores from Email~.mdb, or creates) the database, brings its structure up
    // to date, closes it and hides the file. Obtaining the file raises to the caller.
    void CorrectDB(const QString &FilePath);
    // A data control on the mail database (not refreshed).
    std::unique_ptr<Dao::DataControl> CreatedbData();

    // --- Letter list record source (no error trap) --------------------------------------------
    QString GetRecordSource(const QString &mFolder, const QString &rProject, int dbFlags = CurPrj,
                            const QString &Order = QStringLiteral("DateReceived"), bool InsArcPrj = false);

    // --- Placing letters and packs (database errors raise) -------------------------------------
    void pCopyObj(qint32 Obj_ID, int ObjType, const QString &rProject = {}, bool InsArcPrj = false,
                  qint32 PackNumber = 0, Dao::Recordset *RSP = nullptr, Dao::Recordset *RSP1 = nullptr);
    void pCopyLetter(qint32 MsgN, const QString &rProject = {}, bool InsArcPrj = false, qint32 PackNumber = 0,
                     Dao::Recordset *RSP = nullptr, Dao::Recordset *RSPI = nullptr);
    void pCopyPack(qint32 Pack_N, const QString &rProject, bool InsArcPrj, Dao::Recordset *RSP = nullptr,
                   Dao::Recordset *RSP1 = nullptr);
    void RemoveLetter(qint32 MsgN, const QString &fromFolder, bool fromInsArcPrj, qint32 fromPackNumber,
                      const QString &toFolder, bool toInsArcPrj, qint32 toPackNumber, Dao::Recordset *RS = nullptr,
                      Dao::Recordset *RSP = nullptr);
    void RemovePack2(qint32 PackNumber, const QString &fromFolder, bool fromInsArcPrj, const QString &toFolder,
                     bool toInsArcPrj, Dao::Recordset *RSP = nullptr);
    // For the older layout whose packs, letters and rules keep their own Folder.
    void RemovePack(Dao::DataControl &DataPacks, Dao::DataControl &DataTb1, Dao::DataControl &DataRules,
                    const QString &newFolder, bool newInsArcPrj);

    // --- Following project folder changes (database errors raise) ------------------------------
    void FolderCopied(const QString &fromProject, const QString &toProject, bool fromInsArcPrj = false,
                      bool toInsArcPrj = false);
    QVariant FolderMoved(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2,
                         Dao::DataControl *DataTb1 = nullptr, Dao::DataControl *DataPacks = nullptr,
                         Dao::DataControl *DataRules = nullptr);
    void FolderDeleted(const QString &rProject, bool InsArcPrj, Dao::DataControl *DataTb1 = nullptr,
                       Dao::DataControl *DataPacks = nullptr, Dao::DataControl *DataRules = nullptr,
                       Dao::DataControl *dataAttach = nullptr, qint16 Shift = 1);

    // --- Recycle bin, disbanding a pack -------------------------------------------------------
    // Shift 0 recycles the current letter; Shift not 0 removes it with all its rows.
    void DeleteLetter(Dao::DataControl &DataLetters, Dao::DataControl *dataAttach = nullptr, qint16 Shift = 0);
    qint32 DeleteLetter2(qint32 Msg_N, const QString &rProject = {}, bool InsArcPrj = false, qint32 Pack_N = 0,
                         qint16 Shift = 0);
    void RestoreLetter(Dao::DataControl &DataLetters, Dao::DataControl *DataPacks = nullptr);
    void RestoreLetter2(qint32 MsgN, Dao::Recordset *RS = nullptr, Dao::Recordset *RSPI = nullptr,
                        Dao::Recordset *RSPa = nullptr);
    void RestorePack(Dao::DataControl &DataPacks, Dao::DataControl *DataLetters = nullptr);
    void RestorePack2(qint32 PackNumber, Dao::Recordset *RS = nullptr, Dao::Recordset *RSPI = nullptr,
                      Dao::Recordset *RSL = nullptr);
    void ReDistrPack(Dao::DataControl &DataPacks, Dao::DataControl *DataTb1, Dao::DataControl *DataRules);

    // --- Project and pack row queries (no error trap) -------------------------------------------
    QString GetDataPrjRS(qint32 Obj_ID, int ObjType);
    QString GetPackItemsRSbyLetter(qint32 MsgN);

    // --- Shared helpers of the library ----------------------------------------------------------
    // "[T].[A], [T].[B] " of a table of the database at dbPath (the mail database when empty).
    QString QualifiedFieldList(const QString &tbName, const QString &dbPath = {});
    // Rows whose column value is path or lies under it, on whole path components.
    static QString ProjectPathCondition(const QString &path,
                                        const QString &column = QStringLiteral("[Projects].[Project]"));
    QString GetProjectsRSbyProject(const QString &path, bool InsArcPrj, int filter = InsCurPrj);
    bool FindProjectRow(qint32 objId, int objType, const QString &path, bool InsArcPrj, Dao::Recordset &rs);
    bool FindPackItemRow(qint32 msgN, qint32 packN, Dao::Recordset &rs);
    bool FindLetterByKey(Dao::Recordset &RS, qint32 key);
    bool FindPackByNumber(Dao::Recordset &RS, qint32 number);

    // Test seam: called at named points of the structure run ("Projects.row", "PackItems.row",
    // "Projects.drop", ...); a hook that throws acts as an engine failure there.
    static void setStructureHook(std::function<void(const QString &point)> hook);

private:
    friend struct PerivoPrivate;
    Dao::Database openDb();
    void hideDatabase();
    bool runStructure(Dao::Database &db);
    void prepareCounterpart(const QString &P, bool T, QString *createdWinName);
    qint32 deleteLetter2(Dao::Database &db, qint32 Msg_N, const QString &rProject, bool InsArcPrj,
                         qint32 Pack_N, qint16 Shift);
    void deletePackItemsByPack(Dao::Database &db, qint32 packN, qint16 shift);
    qint32 deleteProjectRow(Dao::Database &db, qint32 objId, int objType, const QString &path, bool InsArcPrj);
    void deletePackRulesRows(Dao::Database &db, qint32 packN);
    void purgeLetter(Dao::Database &db, qint32 key);
    bool restoreLetterFolder(Dao::Recordset &RS);
    void updateProjectPaths(int mode, const QString &K, const QString &replacement, bool oldFlag, bool newFlag,
                            Dao::DataControl *DataTb1, Dao::DataControl *DataPacks, Dao::DataControl *DataRules);
};
