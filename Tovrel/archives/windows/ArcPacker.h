#pragma once
// Packing the selected objects of a file panel (the view window, 1, or the right panel, 4)
// into a new archive with the external packing program of its kind; the archive goes into the
// same panel's folder or into the other panel's folder. The user names it in the archive name
// window; the panel that shows it is listed again with the new archive selected.

#include <QString>
#include <QStringList>

class ArchiverTable;
struct ArchiverRecord;

namespace Forms {
class ListView;
}

// What packing needs of the main window and its panels.
class ArcPackHost {
public:
    virtual ~ArcPackHost() = default;
    // The panel the command acts on (1..4).
    virtual int currentPanel() const = 0;
    // Folder, alternative path and alternative folders of panel 1 or 4 (Windows paths).
    virtual QString panelFolder(int panel) const = 0;
    virtual QString panelAltPath(int panel) const = 0;
    virtual QStringList panelAltFolders(int panel) const = 0;
    // The right panel is shown.
    virtual bool rightPanelShown() const = 0;
    virtual Forms::ListView *panelList(int panel) const = 0;
    // The panel's display-name table: on-disk name and extension (no dot) of record index.
    virtual QString nnWinName(int panel, int index) const = 0;
    virtual QString nnWinExtension(int panel, int index) const = 0;
    // Appends a display-name record to the folder's Newname.dat.
    virtual void nnAppendRecord(const QString &folder, const QString &diskName, const QString &diskExt,
                                const QString &name, const QString &ext, int iconType) = 0;
    // The index of the panel's record with that display name and on-disk name, 0 when none.
    virtual int nnFindPair(int panel, const QString &name, const QString &ext, const QString &diskName,
                           const QString &diskExt, int pathNumber) const = 0;
    // Lists the panel again (its folder, template, work and alternative folders) and fits its
    // first column.
    virtual void relist(int panel) = 0;
    virtual void setStatusText(const QString &text) = 0;
    virtual void setWaitPointer(bool wait) = 0;
    // The folder of the shell's program (Windows path).
    virtual QString programFolder() const = 0;
    virtual bool mainWindowGone() const { return false; }
};

// InputNameAndFlags: the archive name window (modal dialog "frmInputNameAndFlags" of the box
// layer). 1 after OK, -1 after Cancel, 0 when it failed. The flags: 0 unchecked, 1 checked,
// 2 grayed, 4 unchecked and disabled.
int InputNameAndFlags(QString &name, int &selfExtracting, int &deleteSources, const QString &iconFile,
                      const QString &caption, const QString &prompt);

class ArcPacker {
public:
    ArcPacker(const ArchiverTable &table, ArcPackHost &host) : m_table(table), m_host(host) {}

    // Form1.Arc: packs the selected objects of the current panel into an archive of kind
    // (0 zip, 1 rar, 2 arj, 3 cab), into the same panel's folder or the other panel's.
    // True when an archive was made.
    bool Arc(int kind, bool samePanel);

    // The files of the tree base\folder relative to base (full paths when base is a bare drive),
    // and its empty sub-folders, appended to list.
    static void Concat_rel(const QString &folder, const QString &base, QStringList &list);
    // Selects the first item with that text, type (sub-item 1; "" for no extension) and, unless
    // index is -1, display-name index (sub-item 6); its position, 0 when none.
    static int SelectItemByNameAndType(Forms::ListView *list, const QString &name, const QString &type, int index);

    // The last archive made (Windows path), for the caller.
    QString lastArchive() const { return m_lastArchive; }

private:
    // Where the objects come from and where the archive goes.
    struct Places {
        int s = 0, o = 0;       // the source panel and the other one
        QString source, dest;   // folders
        QString altPath;        // the source panel's alternative path and folders
        QStringList altFolders;
        bool merged = false;    // the source folder and its alternative folders together
        int noted[5] = {0, 0, 0, 0, 0};  // per panel, the alternative folder its new row is looked for in
    };
    // What the selected rows give.
    struct Objects {
        QStringList entries;    // for the packer, relative to the working folder
        QStringList copyList;   // for the staging folder of a merged source
        int packed = 0;
        QString defaultName;
    };
    // The archive as the user named it.
    struct Archive {
        QString typed, diskName, ext, dest, path;
        bool sfx = false;
    };

    // The command's passes, in the order run() takes them.
    bool run(int kind, bool samePanel);
    bool packerInstalled(const ArchiverRecord &rec, int kind) const;
    bool choosePlaces(bool samePanel, Places &pl) const;
    static void prepareStaging(const QString &temp, const QString &staging);
    Objects collectObjects(const Places &pl);
    bool packerVisible(const ArchiverRecord &rec, int kind) const;
    static bool askArchiveName(int kind, const QString &dest, const QString &defaultName, int selfExtracting, Archive &a);
    bool pack(const ArchiverRecord &rec, int kind, const QString &working, const QStringList &entries, const Archive &a);
    void showArchive(bool samePanel, const Places &pl, const QString &staging, const Archive &a);

    const ArchiverTable &m_table;
    ArcPackHost &m_host;
    QString m_lastArchive;
};
