#pragma once
// The archive objects of the four panels: each panel can show the inside of an archive file as
// a folder (the archive table lists it into the panel's list); the panel's flag tells the
// panel commands that its items are archive members; the selected member is extracted with the
// external archiver into the panel's own scratch folder inside Temp of the program folder, so
// it can be opened. A panel removes only its own scratch folder, never Temp or another's. The
// panels' list views are bound by PanelArchives (windows/).

#include "Druve/ArcFileTable.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>

class ArchiverTable;

// A panel's list as the archive objects see it: the archive table lists into it, and its
// selected item names the member.
class ArcPanelList : public ArcListView {
public:
    // The selected item's text and type (sub-item 1); false when no item is selected.
    virtual bool selectedItem(QString &text, QString &type) const = 0;
};

// What the main window gives the panels' archive objects.
class ArcPanelHost {
public:
    virtual ~ArcPanelHost() = default;
    // The five events of a panel's archive object, with the panel number.
    virtual void ArcStatusText(int panel, const QString &text) = 0;
    virtual void ArcProgress(int panel, quint8 progress, quint8 minimum, quint8 maximum) = 0;
    virtual void ArcToolTip(int panel, const QString &text) = 0;
    virtual void ArcHideProgress(int panel) = 0;
    virtual void ArcBusy(int panel, bool busy) = 0;
    // The main window's wait pointer.
    virtual void setWaitPointer(bool wait) = 0;
    // The folder of the shell's program (Windows path).
    virtual QString programFolder() const = 0;
    // The number of predefined images at the start of the panels' image lists.
    virtual int predefinedIconCount() const = 0;
    // True once the main window is gone (a running archiver is then no longer waited for).
    virtual bool mainWindowGone() const { return false; }
};

class ArcPanelObjects : public QObject {
    Q_OBJECT
public:
    ArcPanelObjects(const ArchiverTable &table, ArcPanelHost &host, QObject *parent = nullptr);
    ~ArcPanelObjects() override;

    // The archive object of panel 1..4 (Vb::VbError(9) for another number).
    ArcFileTable &arcFO(int panel);
    // The list of a panel; its archive object lists into it.
    void setPanelView(int panel, std::unique_ptr<ArcPanelList> view);

    qint16 GetArcFlag(int panel) const;
    void SetArcFlag(int panel, qint16 value);

    // The scratch folder Temp of the settings folder (Windows path, no trailing backslash), where
    // archives are unpacked and packings staged.
    static QString tempFolder();
    // The panel's own scratch folder inside Temp (Windows path), made on first use with a
    // fresh name; "" when it cannot be made.
    QString scratchFolder(int panel);

    // Opens an archive file in panel 1 or 4: the panel's scratch folder is removed, the flag
    // set, the folder inner (the root when empty) listed. False (flag 0) when the file is not a
    // readable archive.
    bool OpenArchiveFile(int panel, const QString &filePath, const QString &title, const QString &inner = {});
    // The panel leaves its archive; fromHistory also empties the object and removes the panel's
    // scratch folder.
    void LeaveArchive(int panel, bool fromHistory = false);

    // The member path inside the archive of the item selected in the panel ("" when none).
    QString SelectedMemberPath(int panel);
    // Extracts the member selected in panel 1 or 4 into the panel's scratch folder with its
    // folders (a cabinet is extracted whole). extracted receives scratch\member. False when
    // nothing was extracted: no member, a member name that would leave the folder, a link member
    // (links are never kept), or a failed archiver run.
    bool DeArcSelItem(int panel, QString *extracted = nullptr);

protected:
    void check(int panel) const;
    ArcPanelHost &host() const { return m_host; }

private:
    void removeScratch(int panel);

    const ArchiverTable &m_table;
    ArcPanelHost &m_host;
    std::array<std::unique_ptr<ArcFileTable>, 4> m_objects;
    std::array<std::unique_ptr<ArcPanelList>, 4> m_views;
    std::array<qint16, 4> m_flags{};
    std::array<QString, 4> m_scratch;  // native paths, "" while none is made
};
