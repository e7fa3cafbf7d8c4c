#pragma once
// The HTML form of a stored letter and its parts on disk: parts written to a folder (by
// default the scratch folder "mFiles" of the settings folder), the letter's HTML with its
// "cid:" and Content-Location references pointed at those files, web archives (.mht) unpacked
// into "tmpFiles", base URLs and reference rewriting, and the small shared text routines.
//
// Part names are cleaned of path separators, "..", the characters Windows forbids and invisible
// format characters, so no letter writes outside its folder or disguises a name; they are cut
// to what the file system holds and numbered where two parts would share one file. Parts are
// written as their bytes, never through a code page.
// The mail library's main class reads the Files rows from the database and forwards here.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One stored part of a letter: the fields of a Files row that these routines read.
struct FilesRow {
    QString filename;
    QString subtype;
    QString ContentDisposition;  // the field "Content-Disposition"
    QString ContentID;           // the field "Content-ID"
    QString ContentLocation;     // the field "Content-Location"
    qint32 AVPchecked = 0;
    QByteArray Data;             // empty for Null
};

class PerivoHtml {
public:
    // The settings folder (Windows path); by default "<profile>\Application Data\Tovrel".
    static void setSettingsFolder(const QString &windowsPath);
    static QString settingsFolder();
    static QString mFilesFolder();
    static QString tmpFilesFolder();

    // Writes every row but an unnamed HTML body into FolderPath (mFiles when empty; set on
    // return). FileNames, IsAttachments and AVPChk get one element per row, element 0 for the
    // last row. Returns the 1-based position of the HTML body row, 0 when there is none. A
    // failure to write shows the error box "ExtractAttachments" and ends the loop.
    static qint32 ExtractAttachments(const QList<FilesRow> &rows, QStringList &FileNames,
                                     QList<bool> &IsAttachments, QList<qint32> &AVPChk,
                                     QString &FolderPath);
    // The name a row would be written under alone (cleaned; generated for rows without a name).
    static QString PartFileName(const FilesRow &row);
    // The names the rows are written under, one per row: PartFileName, shortened to what the
    // file system holds with the extension kept, and made unique in any letter case by
    // " (2)", " (3)"... before the extension, claimed from the last row to the first.
    static QStringList PartFileNames(const QList<FilesRow> &rows);
    // A file name made safe and valid: the forbidden characters replaced as the common
    // library does it, controls and format characters (direction overrides, zero-width
    // characters) dropped, leading dots and trailing dots and blanks dropped ("" for nothing left).
    static QString CleanFileName(const QString &name);

    // The HTML of rows[current] with its references pointed at the part files in FolderPath:
    // "file://" URLs for viewing, "<folder name>/<file>" for saving beside the folder. Every
    // target is written as numeric references. CodePage receives the page's charset.
    static QString CreateHTML(const QList<FilesRow> &rows, qsizetype current, const QString &FolderPath,
                              QString *CodePage = nullptr, bool ForSaving = false);
    // The page's bytes as text: recoded from koi8-r, iso-8859-5, the DOS page or utf-8,
    // else read as windows-1251 (so is a page declaring utf-8 that is no UTF-8). Returns the
    // charset name found.
    static QString RecodeHTML(const QByteArray &html, QString &text);
    // The page's charset in lower case; "windows-1251" when it names none.
    static QString GetHtmlCharset(QByteArrayView html);
    // The bytes a page is stored and sent in, and their charset: windows-1251 where that page
    // holds every character, else UTF-8; the page declares that charset (its own declaration
    // is turned into it).
    static QByteArray EncodeHTML(const QString &html, QString &charset);
    // Gives a page that declares no charset the declaration of charset (the one its part's
    // Content-Type named), so that it reads right wherever it is shown or saved; a page with a
    // declaration of its own, an empty charset or one that is no charset name leave it unchanged.
    static void DeclareCharset(QByteArray &html, const QString &charset);

    // What LoadMHT puts into the editing control.
    struct MhtPage {
        enum Kind { PlainText, Blank, Html } kind = Blank;
        QString text;  // the plain text, or the page
    };
    // Reads a web archive: plain text, a blank letter, or its page with the named parts
    // written into tmpFiles (emptied of files first) and their cid references pointed there.
    // Raises VbError when the file cannot be read or a part cannot be written.
    static MhtPage LoadMHT(const QString &FilePath);

    static QString GetUnicodeHTMLString(const QString &s);
    static QString docBlanc();
    static QString DocBlancHeader();
    // The display name and the address of the first mailbox of a sender or recipient text.
    static QString GetName(const QString &strEmail);
    static QString GetEmail(const QString &str);
    // Empties mFiles (files and subfolders), creating it when missing.
    static void ClearMailFiles();

    // --- base URL and reference rewriting ---------------------------------------------------
    // The href of the first base element; Flags 1 also cuts the element out of HtmlDoc.
    static QString GetBaseUrl(QString &HtmlDoc, int Flags = 0);
    static void ConvertAllReftoLocal(QString &HtmlDoc);
    static QString ConvertReftoAbs(const QString &href, const QString &BaseURL);
    static QString GetShortLocation(const QString &ContentLocation, const QString &BaseURL);
    static bool FindTagAttribute(const QString &text, qsizetype start, const QString &name,
                                 qsizetype &valueStart, qsizetype &valueEnd, QString &value);
    static int CountSlashes(const QString &s) { return int(s.count(u'/')); }
};
