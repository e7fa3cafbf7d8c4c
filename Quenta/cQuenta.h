#pragma once
// cQuenta: the small services of the common library (paths, file names, the settings folder and
// the two project roots, URL files, code pages, small text files, name input, icons).
// Members are listed in the order of their interface slots; keep that order.
// Callers use one process-wide instance (cQuenta::instance()), made on first use.

#include <QString>
#include <QStringList>

class QImage;
class QLabel;
class ImageList;

// Encodings of Recode: byte texts carry one character per byte (the byte's code-page-1251
// character). Any other value is handled as Win.
enum class Code : int { Win = 1, Dos = 2, Koi = 3, Iso = 4, UTF8 = 5 };

// Icon sizes of the icon members: 16 pixels, 32 pixels, the height of the menu check mark.
enum class IconSize : int { Icon16 = 0, Icon32 = -1, IconMenu = 2 };

class cQuenta {
public:
    cQuenta();
    ~cQuenta();
    cQuenta(const cQuenta &) = delete;
    cQuenta &operator=(const cQuenta &) = delete;

    // The process-wide instance, made on first use and kept to the end.
    static cQuenta &instance();

    // Program folder of the calling program; the folder members copy it into the library's
    // program folder before they work.
    QString AppPath() const;
    void setAppPath(const QString &value);

    // The Windows folder, with a trailing backslash.
    QString GetWindowsDirectory();
    // The system folder, with a trailing backslash.
    QString GetSysDirectory();
    // "%XX" escapes decoded as code-page-1251 characters, a run of them that is UTF-8 text
    // beyond ASCII (an address as the browser engine writes it) as UTF-8; a "%" among the last
    // two characters raises Vb::VbError(5).
    QString DecodeUrl(const QString &URL);
    // The path with one trailing backslash (an empty text stays empty).
    QString PathAndSlash(const QString &Path);
    // The characters after the last "." (the scan does not stop at a backslash).
    QString Ext_file(const QString &fn);
    // The last path component; a drive root raises Vb::VbError(5).
    QString FileTitle(const QString &Path);
    // The parent folder; one trailing backslash is removed from the caller's variable.
    QString Dir_parent(QString &Path);
    // A valid Windows file name; stored in the caller's variable and returned.
    QString ReplNotAllowedSymb(QString &txt);
    // The name without its extension.
    QString file_name(const QString &fn);
    // Switch the system-wide connection state; true when the platform accepted it.
    bool SetGlobalOnline();
    bool SetGlobalOffline();
    // Paints the icon of Icon_Extract2 into a picture box (a label, sized to the icon). This and
    // ExtractIconbyFileExtension are defined with the windows (QuentaWindows).
    bool Icon_Extract(const QString &Path_F, QLabel *Pic, IconSize Size_icon = IconSize::Icon16,
                      qint32 IconNUmber = 0, bool blended = false, bool extrbyNum = false);
    // The settings folder.
    QString GetIniPath();
    // The private folder (the user profile, or the program folder).
    QString GetPrivatePath();
    QString GetProjectsRoot();
    QString GetArchiveProjectsRoot();
    // Path with Root and one separator cut off by length (no prefix check).
    QString Rel_Path(const QString &Path, const QString &Root);
    // Converts a byte text between code pages (see Code).
    QString Recode(const QString &Char, Code Src, Code dest);
    // Size of a file in bytes; 0 for a folder or a missing file.
    double FileSize(const QString &FilePath);
    // Backslashes to "/" (Direction true) or "/" to backslashes (false).
    QString SlashReverse(const QString &Path, bool Direction);
    // Parent of a path or URL.
    QString ParDir(const QString &Path);
    // Case-insensitive comparison of two paths: -1, 0 or 1.
    qint16 ComparePath(const QString &Path1, const QString &Path2);
    // Sorts in place, ascending, case-insensitively.
    void QuickSort(QStringList &strArr);
    // The whole file as a byte text (code page 1251), or an empty text.
    QString ReadTextFile(const QString &fPath);
    // Writes the text as it stands and leaves the file Hidden; an empty text deletes the file.
    void SaveTextFile(const QString &fPath, const QString &Text);
    // [Path] CurrentProject of Tovrel.ini, without a default of its own.
    QString GetCurrentProjectFolder();
    // Deletes a folder tree; a directory link is removed, never followed.
    void Del_Folder(const QString &Path);
    // The text (blanks trimmed) begins with "ftp://".
    bool IsURlFTP(const QString &URL);
    // [InternetShortcut] URL of a ".url" file.
    QString ReadURLfromfile(const QString &FilePath);
    // The file is a ".url" file of an FTP address (an FTP work).
    bool isFTPCloseFold(const QString &FilePath);
    // Asks for a new name in the modal window frmInputFileName; on OK FileName and FileExt
    // take what was typed and the result is true.
    bool InputFileName(QString &FileName, QString &FileExt, const QString &IconFilePath);
    // ExtractIconbyFileExtension2 painted into a picture box when one is given.
    qint16 ExtractIconbyFileExtension(const QString &FileExtension, QLabel *box = nullptr,
                                      IconSize SizeIcon = IconSize::Icon16, QString *IconLocation = nullptr,
                                      qint32 *IconIndex = nullptr);
    // The text cut at its first NUL character.
    QString Del_VbNull(const QString &Path);
    // The path lies in the archive of finished projects.
    bool IsInsArcPrjbyPath(const QString &Path);
    // Path relative to the root (projects or archive) that holds it.
    QString GetPrjRelPath(const QString &Path);
    // The icon of a file (by number when IconNUmber is not 0 or extrbyNum is set, else the
    // icon of its type; ".url" files the cached icon of their address); true when Pic holds it.
    bool Icon_Extract2(const QString &Path_F, QImage &Pic, IconSize Size_icon = IconSize::Icon16,
                       qint32 IconNUmber = 0, bool blended = false, bool extrbyNum = false);
    // Icon IconNUmber of the icon library Tovrel.icl in AppPath; false when it is missing.
    bool Get32bitIcon(qint32 IconNUmber, IconSize IconSz, QImage &iPic);
    // Name of the reserve copy of a database file (a.mdb gives a~.mdb).
    QString GetdbResPath(const QString &FilePath);
    // Icon members: declared and defined by the icon extraction code (cQuenta_Icons.cpp).
    // The registered DefaultIcon of a file extension: 1 with the icon, -1 when the extension or
    // its value is missing or the icon cannot be had, 0 when its class has no DefaultIcon.
    qint16 ExtractIconbyFileExtension2(const QString &FileExtension, QImage *iPic = nullptr,
                                       IconSize SizeIcon = IconSize::Icon16, QString *IconLocation = nullptr,
                                       qint32 *IconIndex = nullptr);
    // Overlay image lists (image 1 is the shortcut overlay), held by reference, not owned.
    ImageList *Iml16() const { return m_Iml16; }
    void setIml16(ImageList *value) { m_Iml16 = value; }
    ImageList *Iml32() const { return m_Iml32; }
    void setIml32(ImageList *value) { m_Iml32 = value; }
    // Icons of Internet shortcuts get the shortcut overlay; true at creation.
    bool AddShortcutTo() const { return m_AddShortcutTo; }
    void setAddShortcutTo(bool value) { m_AddShortcutTo = value; }

private:
    // Copies AppPath into the library's program folder (the folder members do it first).
    void syncAppPath() const;

    QString m_AppPath;
    ImageList *m_Iml16 = nullptr;
    ImageList *m_Iml32 = nullptr;
    bool m_AddShortcutTo = true;
};
