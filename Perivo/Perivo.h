#pragma once
// Perivo: the mail library's main class over the mail database Email.mdb (in the projects
// root, hidden): field converters and the error box, the record sources of letters, packs and
// their links, creation and upgrade of the database, placing, moving, recycling and deleting
// letters and packs, and keeping the links in step with project folders.
//
// Field values are QVariant: Null is an invalid QVariant, Empty is Perivo::Empty() (VbNull::Empty()).
// Members without an error trap of their own raise Vb::VbError to the caller (say so below);
// the others show their box and return an empty or zero result.

#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/MailRecords.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Core/VbError.h"
#include "Platform/Html/HtmlLinks.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QWidget;

#include <functional>
#include <memory>
#include <optional>

class PerivoSmtp;
struct PerivoStoreDb;
class Winsock;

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

// The text of a reply to a stored letter, as the composer takes it over.
// The ids that thread a letter: its own Message-ID and, for a reply, In-Reply-To and References.
struct LetterThreadIds {
    QString messageId, inReplyTo, references;
    bool isEmpty() const { return messageId.isEmpty() && inReplyTo.isEmpty() && references.isEmpty(); }
};

struct PerivoReplyDraft {
    QString Subject;      // "Re: ..." counted
    QString Recipients;   // "\"Name\"<addr>" or the address
    QString lastFrom;     // the letter's To: the account that received it
    QString Initials;
    QString Body;         // greeting, date line, quoted text
    int dType = -1;       // 0 plain, 1 html, -1 the composer keeps its format
    qint32 PackNumber = 0;  // the row's Pack_N when the row has no Project field
    bool hasProject = false;
    QVariant Project;     // Null for none
    bool InsArcPrj = false;
    qint32 ReplyTo = 0;   // the key of the letter answered
};

class Perivo {
    // The SMTP dialogue of this instance; declared first, m_State and rqStat refer into it.
    std::unique_ptr<PerivoSmtp> m_smtp;

public:
    Perivo();
    ~Perivo();
    Perivo(const Perivo &) = delete;
    Perivo &operator=(const Perivo &) = delete;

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
    // GetDatabaseName gives path from now on, without a look at the settings or the disk.
    void setDatabaseName(const QString &path);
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
    // FolderMoved in two steps around the move of the folder itself, by the one who moves it.
    // Before: the database opened, its write lock taken without waiting for another connection,
    // the links and rules at or under the old key pointed at the new one in a transaction left
    // open; false, and nothing held, while another connection holds the lock. After: committed
    // once the folder is in its new place (the database given back open, for its close to go on
    // any thread), or taken back when it stayed. The first step may run on another thread than
    // the rest (one at a time) once setDatabaseName named the file. kept: a connection an earlier
    // move gave back, taken instead of a new one while it still has this file open (in no
    // transaction); it is closed otherwise. Database errors raise; what raises holds nothing.
    // wrote: whether the transaction committed changed any row (a folder nothing links to
    // leaves nothing in the log to flush).
    bool PrepareFolderMove(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2,
                           Dao::Database kept = {});
    Dao::Database CommitFolderMove(bool *wrote = nullptr);
    void AbandonFolderMove();
    // Told once the mail database has followed a project folder's move or rename (FolderMoved,
    // CommitFolderMove), with the old and the new stored key and their trees, so that the open
    // windows of other programs can follow it; the shell installs it (the letter manager hears).
    static void setFolderMoveListener(
        std::function<void(const QString &oldrProject, const QString &newrProject, bool InsArcPrj1, bool InsArcPrj2)> listener);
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

    // --- Base64, encoded header words, the mailer name ----------------------------------------
    QString GetMailer() const;
    QString CodeMailer(const QString &Mailer) const;
    QString CreateStrField(const QString &FieldName, const QString &value) const;
    QString AsciiToBase64(const QString &sSource) const;
    QString Base64ToAscii(const QString &sSource) const;
    qint32 CalcBase64strSize(qint32 lngStr) const;
    QString SplitMsg(const QString &strMsg, const QString &Delim = QStringLiteral("\n"), qint32 MaxLen = 72,
                     qint32 Len1 = 72) const;

    // --- MIME writer and parser ----------------------------------------------------------------
    QByteArray CreateMessageBody(mailHeader &mHeader, const QByteArray &Delim = "\n") const;
    void GetSubItems(QByteArrayView Text, mailHeader &mHeader) const;
    // The same; the letter's body shares Text's bytes instead of copying them.
    void GetSubItems(const QByteArray &Text, mailHeader &mHeader) const;
    void ExtractParts(QByteArrayView msgBody, mailHeader &mHeader) const;
    qint32 GetUboundAttFiles(const mailHeader &mHeader) const;
    QStringList mSplit(const QString &str, const QString &Delim) const;

    // --- Quoted-printable and charset names ------------------------------------------------------
    QByteArray Decode_quoted_printable(QByteArrayView Text) const;
    QString Decode_quoted_printable(const QString &Text) const;
    QString Code_quoted_printable(const QString &Text) const;
    MailCodePage::Code GetCPfromStr(const QString &str) const;
    QString GetStrFromCPcode(int CP) const;
    void GetCP_CM(const QString &str, QString &CodePage, QString &Method, QString &Rest,
                  QString *strStart = nullptr) const;

    // --- SMTP client -----------------------------------------------------------------------------
    // The step whose reply is awaited and the verdict on it, shared with the caller's POP3
    // dialogue; the socket's owner sets rqStat to ErrRq on an error, a close or a stop.
    WinsockStates &m_State;
    RequestStat &rqStat;
    // The dialogue itself (wiring to a socket, reply time-out, hello name, last reply).
    PerivoSmtp &smtp() { return *m_smtp; }
    bool SMTPConnect(const QString &SMTPserver, int SMTPport, Winsock &Winsock1,
                     const std::function<void(const QString &)> &Panel1 = {}, bool isAuth = false,
                     const QString &User = {}, const QString &Password = {}, const QString &strHello = {});
    bool SendLetter(mailHeader &mHeader, Winsock &Winsock1, const std::function<void(const QString &)> &Panel1 = {});
    bool SMTPDisconnect(Winsock &Winsock1, const std::function<void(const QString &)> &Panel1 = {},
                        const QString &SMTPserver = {});
    bool SendOneLetter(mailHeader &mHeader, const QString &SMTPserver, int SMTPport, Winsock &Winsock1,
                       const std::function<void(const QString &)> &Panel1 = {}, bool isAuth = false,
                       const QString &User = {}, const QString &Password = {});
    void WaitRq();
    void Winsock_DataArrival(qint32 bytesTotal, Winsock &Winsock1);

    // --- Stored letters (database errors raise) ----------------------------------------------------
    // Stores a parsed letter as a Letters row, one Files row per part (data as bytes), and the
    // project and pack links asked for, all or nothing. Texts longer than their field are cut.
    // An empty to takes Account (or "?"); a to that does not name Account takes Account.
    // Returns the new letter's key. The database stays open for the next letter: it is closed
    // after a failure, when the object goes, and, while an event loop runs, after a few seconds
    // without a letter; a file at the database's path other than the one open is opened anew.
    // alsoStore writes the caller's own rows in the same transaction (a received letter's server
    // id): the letter and they are kept together or not at all.
    qint32 StoreLetter(mailHeader &mHeader, const QString &MailFolder, qint32 Size, const QString &rProject = {},
                       bool InsArcPrj = false, qint32 PackNumber = 0, const QString &Account = {},
                       const std::function<void(Dao::Database &)> &alsoStore = {});
    // The letters stored so far flushed to disk, for a step that must not come before they are
    // there (deleting them on the server). False when the flush failed.
    [[nodiscard]] bool SyncStoredLetters();
    // The thread ids of a letter (table LetterIds); empty when none are stored.
    LetterThreadIds ReadLetterIds(Dao::Database &db, qint32 key) const;
    // Replaces the thread ids of a letter; empty ids leave it none.
    void WriteLetterIds(Dao::Database &db, qint32 key, const LetterThreadIds &ids) const;
    // The ids of a reply to the letter `key`: In-Reply-To its Message-ID, References its own
    // references followed by its Message-ID; empty when it has no Message-ID.
    LetterThreadIds ReplyIds(Dao::Database &db, qint32 key) const;
    // The size of a text field of Letters (0 for a memo), read through the database StoreLetter
    // keeps open.
    qint32 LettersFieldSize(const QString &Field);
    // A stored letter read back as its record: the Letters fields, Date as strDate, and every
    // Files row as an element of attFiles in row order. False when there is no such letter.
    bool ReadLetter(qint32 MsgN, mailHeader &mHeader);
    // The record a stored letter is sent from: text/plain, text/html of its only HTML part, or
    // multipart (related, or mixed with an attachment) with its parts in the letter view's order.
    bool GetOutgoingLetter(qint32 MsgN, mailHeader &mHeader);
    // After a successful send: MailFolder "Sent" and DateWrote the current GMT time.
    void MarkLetterSent(qint32 MsgN);

    // --- Letter parts to files, the HTML form of a stored letter ------------------------------------
    // Writes the Files rows of Data1's recordset into FolderPath (mFiles when empty). FileNames,
    // IsAttachments and AVPChk get one element per row, element 0 for the last row. Returns the
    // 1-based position of the HTML body row, 0 for none. Errors show the box "ExtractAttachments".
    qint32 ExtractAttachments(Dao::DataControl &Data1, QStringList &FileNames, QList<bool> &IsAttachments,
                              QList<qint32> &AVPChk, QString &FolderPath);
    // The same for the parts of a stored letter.
    qint32 ExtractAttachments(qint32 MsgN, QStringList &FileNames, QList<bool> &IsAttachments,
                              QList<qint32> &AVPChk, QString &FolderPath);
    // The HTML of the row Data1 stands on, its references pointed at the part files in FolderPath;
    // the recordset is left on its first row. "" without a current row; other errors show the
    // box "CreateHTML".
    QString CreateHTML(Dao::DataControl &Data1, const QString &FolderPath, QString *CodePage = nullptr,
                       bool ForSaving = false);
    // The same for a stored letter's HTML body; "" when it has none.
    QString CreateHTML(qint32 MsgN, const QString &FolderPath, QString *CodePage = nullptr, bool ForSaving = false);
    QString RecodeHTML(const QByteArray &html, QString &text) const;
    PerivoHtml::MhtPage LoadMHT(const QString &FilePath);
    QString GetUnicodeHTMLString(const QString &s) const;
    QString docBlanc() const;
    QString DocBlancHeader() const;
    QString GetName(const QString &strEmail) const;
    QString GetEmail(const QString &str) const;
    void ClearMailFiles();
    // The scratch folder of letter parts, in the settings folder of the program in AppPath.
    QString MailFilesFolder();

    // --- Base URL and reference rewriting --------------------------------------------------------
    QString GetBaseUrl(QString &HtmlDoc, int Flags = 0) const;
    void ConvertAllReftoLocal(QString &HtmlDoc) const;
    QString ConvertReftoAbs(const QString &href, const QString &BaseURL) const;
    QString GetShortLocation(const QString &ContentLocation, const QString &BaseURL) const;

    // --- Replies ------------------------------------------------------------------------------------
    QString GetInitials(const QString &strEmail) const;
    QString InsertQuoting(const QString &Initials, const QString &strMsg) const;
    qint32 GetWordStartPosition(qint32 start, const QString &str) const;
    QString InsBlkQuote() const;
    QString GetReplySubject(const QString &subject) const;
    // The reply to the letter row DataTb1 stands on. HtmlPosition is the view's tag (above 0 for
    // an HTML letter, whose HTML the caller passes in HtmlText; the quote is the text it
    // shows). Errors raise.
    PerivoReplyDraft ReplyText(Dao::DataControl &DataTb1, qint32 HtmlPosition = 0, const QString &HtmlText = {});
    // The reply to a stored letter (an HTML letter is quoted from the text its body shows).
    PerivoReplyDraft ReplyText(qint32 MsgN);

    // --- Mail settings ---------------------------------------------------------------------------
    int GetDefaultDocType();
    qint32 GetMsgListCount();

    // --- Opening the letter composer and the template chooser ------------------------------------
    // The composer is reached through the box layer: the named dialogs "NewLetter2" (the one
    // shared composer of new letters and replies) and "EditLetter2" (a composer per stored
    // letter); the chooser is "frmSelectFile". Returned values: the letter's key once stored.
    enum docType : int { plain = 0, html = 1 };
    enum SelectFileAction : int { ActionOpen = 0, ActionSave = 1 };
    // A new letter on the shared composer: recipients mailto, subject, format dType, project
    // rProject alone in its list, no pack; the body the blank letter or the template FilePath
    // (a web archive by its extension "mht" in any case, else a page whose picture folder is
    // pointed at in full). Only the pictures inside the template's own folder go out with the
    // letter. A shared composer holding a letter being written is left as it is and a new one
    // opens. Modal 1 returns when the composer closes, any other value at once. Raises when the
    // template cannot be read.
    QString NewLetter2(int dType = plain, const QString &rProject = {}, int prjFiltr = CurPrj, bool InsArcPrj = false,
                       const QString &FilePath = {}, int Modal = 0, const QString &mailto = {},
                       const QString &subject = {});
    // The same, modal without a ParentForm and modeless with one (which does not own it).
    QString NewLetter(int dType = plain, const QString &rProject = {}, int prjFiltr = CurPrj, bool InsArcPrj = false,
                      const QString &FilePath = {}, const QObject *ParentForm = nullptr, const QString &mailto = {},
                      const QString &subject = {});
    // The reply to stored letter MsgN on the shared composer, filed under rProject, the project
    // of the row the caller shows the letter in (none when empty). Raises when the letter
    // cannot be read.
    QString ReplyLetter(qint32 MsgN, int Modal = 0, const QString &rProject = {}, bool InsArcPrj = false);
    // The reply to the current row of DataTb1, quoted from the text of HtmlText (the HTML of
    // its part HtmlPosition) for an HTML letter, on the shared composer, filed in pack
    // PackNumber whose projects lie under the archive when InsArcPrj is set.
    QString ReplyLetter(Dao::DataControl &DataTb1, qint32 HtmlPosition, const QString &HtmlText, int Modal,
                        qint32 PackNumber, bool InsArcPrj);
    // A stored letter in a composer of its own, modal: header, body, attachments and links as
    // stored; the texts given here replace the stored ones. DataAttach (the letter's Files
    // rows, when the caller has them) is refreshed. A letter no longer stored opens as a new
    // letter with the given texts and HtmlDoc.
    QString EditLetter2(const QString &Message_key, const QString &HtmlDoc, int dType, const QString &mailto,
                        const QString &subject, const QString &mailFrom, Dao::DataControl *DataAttach = nullptr,
                        const QString &rProject = {}, bool InsArcPrj = false);
    // The older form: the letter's attachments are those stored with it.
    QString EditLetter(const QString &Message_key, const QString &HtmlDoc, int dType, const QString &mailto,
                       const QString &subject, const QString &mailFrom, const QString &rProject = {},
                       bool InsArcPrj = false);
    // The template chooser over "mTemplates" of the settings folder (created when missing):
    // the full path chosen, or named with ActionSave (FileName, relative to the root, proposed),
    // "" when cancelled.
    QString SelectFile(int Action = ActionOpen, const QString &FileName = {});

    // Test seam: called at named points of the structure run ("Projects.row", "PackItems.row",
    // "Projects.drop", ...); a hook that throws acts as an engine failure there.
    static void setStructureHook(std::function<void(const QString &point)> hook);

    // --- Letter view clicks and status -------------------------------------------------------------
    // A click in a letter's HTML view (left button only): "mailto:" opens a new letter through
    // NewLetter2 (the shared composer, in the default format), or, while
    // no composer is registered, keeps the new letter in "Rough copies" linked to rProject;
    // "http://" goes to the desktop's browser; a link holding "file://" opens its file with the
    // desktop's handler unless the file is a program, which is never started. Anything else does
    // nothing. Errors are ignored.
    void DHTMLEdit_onclick(const Html::ViewEvent &DHTMLEdit1, const QString &rProject, int isModal = 0,
                           bool InsArcPrj = false);
    // The status text for a mouse move over the view: the link under the point, decoded.
    QString DHTMLEdit_GetStatusText(const Html::ViewEvent &DHTMLEdit1) const;
    // The picture of a "Connection" toolbar button for the system's Internet state: "Connect"
    // online, "Disconnect" offline.
    static QString GetConnectionStatus();
    // Switches the state the button's picture names and returns the picture after it; a switch
    // the system refuses leaves the picture as it was.
    static QString SetConnectionStatus(const QString &image);

    // --- Pack lists, pack chooser, project and pack lists of mail objects ------------------------
    // A list view as the members below fill and read it; the window targets adapt their list
    // controls to it (PerivoWindows: FormsPackList). Positions are 1-based, sub-item j is the
    // list view's SubItems(j); an item's icon key stands for its large and its small picture.
    class ListControl {
    public:
        virtual ~ListControl() = default;
        virtual int count() const = 0;
        virtual int columnCount() const = 0;
        // The 1-based index (not the display position) of the column with this key, 0 for none.
        virtual int columnIndex(const QString &key) const = 0;
        // Whether the list has an icon image list.
        virtual bool hasIcons() const = 0;
        // Inserts an item before position (count() + 1 appends).
        virtual void insert(int position, const QString &text, const QString &icon) = 0;
        virtual void remove(int position) = 0;
        virtual void clear() = 0;
        virtual QString text(int position) const = 0;
        virtual void setText(int position, const QString &text) = 0;
        virtual QString icon(int position) const = 0;
        virtual void setIcon(int position, const QString &icon) = 0;
        virtual QVariant tag(int position) const = 0;
        virtual void setTag(int position, const QVariant &tag) = 0;
        virtual QString subItem(int position, int j) const = 0;
        virtual void setSubItem(int position, int j, const QString &text) = 0;
        virtual QVariant subItemTag(int position, int j) const = 0;
        virtual void setSubItemTag(int position, int j, const QVariant &tag) = 0;
        // The selected item, 0 for none; select also scrolls it into view.
        virtual int selected() const = 0;
        virtual void select(int position) = 0;
        // The first column fitted to its widest text.
        virtual void fitFirstColumn() = 0;
    };
    // The first panel's text of a caller's status bar.
    using StatusText = std::function<void(const QString &)>;

    // Column ColNumber (2 or more) of every item gets its running number 1, 2, 3 in the list's
    // order; column 1 has no sub-item, and asking for it is VB's error 380.
    void RenumLvwItems(ListControl &ListView1, int ColNumber);

    // Appends the packs of DataPacks' recordset to the list (DeletedOnly with ShowDeleted, else
    // ShowAll); returns the number appended.
    qint32 RereadPacksData(Dao::DataControl &DataPacks, ListControl &ListView1, bool ShowDeleted = false,
                           const StatusText &StatusBar1 = {});
    // One item per pack row in the recordset's order below the items already there: text Name,
    // icon "Pack", tag N, the project in the column keyed "Folder" (its tag InsArcPrj), the type
    // text in sub-item 1. DeletedOnly lists the recycle bin of packs. StatusBar1 gets "Всего
    // пачек: " and the list's count. Errors other than 3021 show the error box; the items added
    // so far stay.
    qint32 RereadPacksData2(Dao::Recordset &RS, ListControl &ListView1, int ShowDeleted = HideDeleted,
                            const StatusText &StatusBar1 = {});
    // The pack chooser (named dialog "frmSelectPack": in PackNumber, rProject, InsArcPrj,
    // prjFiltr, ShowCancelButton; out Request, PackNumber, PackName, Count). True when the user
    // chose a pack: PackNumber and PackName then hold it, otherwise both keep their values.
    // StatusBar1 gets "Всего пачек: " and the number offered.
    bool SelectPack2(qint32 &PackNumber, const QString &rProject = {}, bool InsArcPrj = false, int prjFiltr = CurPrj,
                     bool ShowCancelButton = true, const StatusText &StatusBar1 = {}, QString *PackName = nullptr);
    bool SelectPack(qint32 &PackNumber, const QString &rProject = {}, bool InsArcPrj = false, int prjFiltr = CurPrj,
                    bool ShowCancelButton = true, const StatusText &StatusBar1 = {});

    // The lists of a letter window (no error trap): the packs that hold letter MsgN and its
    // projects, each in the order of the rows, the first column fitted.
    void NavigatePacksByLetter(qint32 MsgN, ListControl &LvwPacks);
    void NavigateProjectsByLetters(qint32 MsgN, ListControl &LvwPrj);
    // The project toolbar ("Add", "Del", "InsArcPrj") on the list, whose items are then written
    // back as the letter's project rows whatever the button did.
    void tbPrj_ButtonClick(const QString &Button, ListControl &LvwPrj, qint32 MsgN);
    // The pack toolbar: "Add" puts the letter into a pack from the chooser, "Del" takes it out
    // of the selected pack, "Prop" opens the selected pack's properties; the list is refilled.
    void tbPacks_ButtonClick(const QString &Button, ListControl &LvwPacks, qint32 MsgN);
    // The mail settings window "Настройка" on tab TabIndex (0 "Общие", 1 "Учётные записи"),
    // modal: the named dialog "frmMailOptions" (in TabIndex, DatabaseName).
    void ChangeOptions(int TabIndex = 1);

    // The project and pack lists of every mail window (no error trap).
    // "Add": a project chosen in the folder browser appended; "Del": the selected item removed;
    // "InsArcPrj": the selected link moved to the other tree, its folder made there when missing.
    // The database is not touched.
    void ProjectListButtonClick(const QString &Button, ListControl &LvwPrj);
    // The picture and tooltip of the "InsArcPrj" button for a project item's icon key; false
    // for any other icon (the button stays).
    static bool ProjectListItemClick(const QString &itemIcon, QString &image, QString &toolTip);
    // Replaces the rows of rs (exactly the object's Projects rows, or a letter's PackItems rows)
    // by the list's items.
    void SaveProjectList(Dao::Recordset &rs, ListControl &LvwPrj, qint32 objN, int objType);
    // Adds one link row to rs (open on Projects, the caller's) and writes it.
    static void AddProjectLink(const QString &Project, bool InsArcPrj, qint32 objId, int objType, Dao::Recordset &rs);
    void SavePackList(Dao::Recordset &rs, ListControl &LvwPacks, qint32 MsgN);
    void FillLetterPackList(qint32 MsgN, ListControl &LvwPacks);
    void FillProjectList(qint32 objN, int objType, ListControl &LvwPrj);
    void FillLetterProjectList(qint32 MsgN, ListControl &LvwPrj);

    // --- Pack properties and rules, new pack, pack window and report ----------------------------
    // (pack window: further members here)
    // The bytes of the Photo field of an address's newest photo, empty for none; the address
    // book's side installs it, without one pack reports have no photos.
    using SenderPhotoLookup = std::function<QByteArray(const QString &address)>;
    static void setSenderPhotoLookup(SenderPhotoLookup lookup);
    static SenderPhotoLookup senderPhotoLookup();
    // The report of a pack: every letter of Data1 (the pack's letters) in turn. Each move of
    // Data1 must run the caller's handler that points Data2 at the letter's parts, writes them
    // into mFiles and sets Data1's property "Tag" to the HTML body's row (1-based, 0 for none).
    // Every text is escaped; photo files are named by a hash of the address. Raises.
    QString GetHTMLPack2(Dao::DataControl &Data1, Dao::DataControl &Data2, const SenderPhotoLookup &photos,
                         const QString &pTitle);
    QString GetHTMLPack(Dao::DataControl &Data1, Dao::DataControl &Data2, const QString &pTitle);
    // That handler: Data2 on the parts of Data1's current letter, written into mFiles, and
    // Data1's "Tag" set to the HTML body's row. Connect it to Data1's reposition.
    void PackLetterChange(Dao::DataControl &Data1, Dao::DataControl &Data2);
    // Saves a report through the save dialog as a web page beside its ".files" folder (a copy
    // of mFiles), the references turned into that folder. Cancel writes nothing.
    void SaveHTMLPack(const QString &HtmlDoc, const QString &PackName);
    // The file a sender's photo is written under in mFiles.
    static QString SenderPhotoFileName(const QString &address);

    // The rules of a pack, of a folder or of folders at or under one (GetRulesRecordsource2).
    QString GetRulesRecordsource(int Action, const QString &Param, bool InsArcPrj = false);
    // The criterion boxes of the rule windows and their weights in Rules.Flags, 2 to 2048.
    static const QList<QPair<QString, int>> &RuleFlagBoxes();
    // Flags from the boxes' values (0 clear, 1 set) looked up by box name.
    static qint32 RuleFlags(const std::function<int(const QString &box)> &boxValue);
    // Writes RuleFlags into the current row of DataRules. Raises (3021 without a current row).
    void SetFlags(Dao::DataControl &DataRules, const std::function<int(const QString &box)> &boxValue);

    // What the pack properties window ("frmPackProp") holds when it closes.
    struct PackWindowValues {
        QString Name, Comments;
        QList<QPair<QString, bool>> Projects;  // stored project path, in the archive
        bool Request = false;
    };
    // Opens the pack properties window on the current pack of DataPack, stores name, comment
    // and projects, refreshes DataPack and finds the pack again; FolderChanged: it has left the
    // list. False when DataPack has no current row. Database errors raise.
    bool ChangePackProperty(Dao::DataControl &DataPack, Dao::DataControl *DataTb1 = nullptr,
                            bool *FolderChanged = nullptr);
    // Stores the window's values for the current pack of DataPack.
    void PackPropertyUpdate(Dao::DataControl &DataPack, Dao::DataControl *DataTb1, const PackWindowValues &window);
    // The same window for a pack by number; False for 0. Database errors raise.
    bool LoadPackRules(qint32 PackNumber);

    // The letter a new pack takes its name and first rule from: subject, From and To.
    struct PackLetterDefaults {
        QString Subject, From, To;
    };
    // Creates a pack named in the pack properties window (which cannot be cancelled: the pack
    // is stored whenever the window returns a name), links it to rProject, then shows it in the
    // letter manager. Returns its number; 0 when no name came back, nothing of it left behind.
    qint32 NewPack(Dao::DataControl *DataPacks = nullptr, const QString &rProject = {}, bool InsArcPrj = false,
                   bool UseDefPar = false, const PackLetterDefaults *defListItem = nullptr);
    // The letter manager's "show this pack" (project, root kind 0 top level, 1 the projects root,
    // 2 the archive of finished projects, pack); the letter manager installs it.
    static void setLetterManager(std::function<void(const QString &project, int rootKind, qint32 pack)> show);
    // Where a web link (http, https, ftp) of a letter opens (the shell's browser); unset, or
    // answering false, the desktop's handler opens it.
    static void setWebLinkOpener(std::function<bool(const QString &address)> open);
    // The root of the tree (projects or archive) that holds CurProject; an empty CurProject
    // becomes the projects root.
    QString GetTovrelRoot(bool *InsArcPrj = nullptr, QString *CurProject = nullptr);

    // Opens the pack window ("frmPack") on the packs of a selection, first on PackNumber; with
    // PrintMode it prints that pack without showing the window. A ParentForm owns the modal
    // window; without one it has no owner.
    void LoadPack(qint32 PackNumber, const QString &rProject = {}, int prjFiltr = CurPrj, bool InsArcPrj = false,
                  bool UseInternalData = true, bool ShowDeleted = false, int Mode = ShowMode,
                  QObject *ParentForm = nullptr);
    // The window's arguments and answer as the box layer carries them.
    static QVariantMap packWindowMap(const PackWindowValues &v);
    static PackWindowValues packWindowValues(const QVariantMap &m, const PackWindowValues &fallback);

private:
    // (letter view)
    // (pack lists)
    // (pack window)
    // The window's values for pack n as stored: name, comment, trimmed non-empty project paths.
    PackWindowValues readPackWindow(Dao::Database &db, qint32 n, bool *found);
    // Name, comment and projects of pack n stored in one transaction; a pack gone meanwhile
    // loses the rules the window made for it. False when there is no such pack.
    bool storePackWindow(qint32 n, const PackWindowValues &v);
    PackWindowValues showPackWindow(qint32 n, const PackWindowValues &v, bool clicksMakeRules,
                                    const PackLetterDefaults *defaults);
    friend struct PerivoPrivate;
    // Hands AppPath to cQuenta and its settings folder to the formats.
    void wireSettings();
    QList<FilesRow> readFilesRows(Dao::Recordset &rs);
    QList<FilesRow> letterFilesRows(qint32 MsgN);
    Dao::Database openDb();
    // What StoreLetter keeps open between letters.
    std::shared_ptr<PerivoStoreDb> m_store;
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
    // The links (linksSql) and the rules (rulesSql) at or under K, inside db's transaction: a link
    // the new key already holds (targetSql) goes, the others and the rules take replacement.
    void pointMovedLinks(Dao::Database &db, const QString &linksSql, const QString &targetSql, const QString &rulesSql,
                         const QString &K, const QString &replacement, bool newFlag);
    struct HeldFolderMove;
    std::shared_ptr<HeldFolderMove> m_heldMove;
    QString m_databaseName;
};
