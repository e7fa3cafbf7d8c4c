#pragma once
// Test bench of the archive commands: a main window stand-in with two real panel lists, the
// predefined images of the panels, and helpers that make archives with the real archivers.

#include "Tovrel/archives/windows/ArcPacker.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/windows/PanelArchives.h"

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"

#include <QStringList>
#include <memory>

class ArchiveWork : public ArcPanelHost, public ArcPackHost {
public:
    ArchiveWork();
    ~ArchiveWork() override;

    // Windows path of a folder or file under the test's home.
    static QString win(const QString &relative);
    // Adds an item to a panel: text, kind key, type column (extension without dot or the
    // no-extension text), selected.
    Forms::ListItem *addItem(int panel, const QString &text, const QString &icon, const QString &type,
                             bool selected = true);
    // Python's zipfile writes an archive with members of these names and contents.
    static bool pythonZip(const QString &nativeArchive, const QStringList &names);
    // The texts of a panel's items, in list order.
    QStringList texts(int panel) const;

    ArchiverTable table;
    QString program;  // program folder (Windows path)
    QString folder[5];
    QString altPath[5];
    QStringList altFolders[5];
    int current = 1;
    bool rightShown = true;
    bool gone = false;
    QStringList status;
    QStringList appended;  // display-name records: "folder|disk.ext|name.ext"
    bool failRecords = false;  // a record that cannot be written (error 61)
    QList<int> relisted;
    int waitDepth = 0;
    std::unique_ptr<Forms::ImageList> large;
    std::unique_ptr<Forms::ImageList> small;
    std::unique_ptr<Forms::ListView> list[5];

    // ArcPanelHost
    void ArcStatusText(int panel, const QString &text) override;
    void ArcProgress(int, quint8, quint8, quint8) override {}
    void ArcToolTip(int, const QString &) override {}
    void ArcHideProgress(int) override {}
    void ArcBusy(int, bool) override {}
    void setWaitPointer(bool wait) override { waitDepth = wait ? 1 : 0; }
    QString programFolder() const override { return program; }
    int predefinedIconCount() const override;
    bool mainWindowGone() const override { return gone; }

    // ArcPackHost
    int currentPanel() const override { return current; }
    QString panelFolder(int panel) const override { return folder[panel]; }
    QString panelAltPath(int panel) const override { return altPath[panel]; }
    QStringList panelAltFolders(int panel) const override { return altFolders[panel]; }
    bool rightPanelShown() const override { return rightShown; }
    Forms::ListView *panelList(int panel) const override { return list[panel].get(); }
    QString nnWinName(int, int) const override { return {}; }
    QString nnWinExtension(int, int) const override { return {}; }
    void nnAppendRecord(const QString &folder, const QString &diskName, const QString &diskExt, const QString &name,
                        const QString &ext, int iconType) override;
    int nnFindPair(int, const QString &, const QString &, const QString &, const QString &, int) const override
    {
        return 0;
    }
    void relist(int panel) override;
    void setStatusText(const QString &text) override { status << text; }
};
