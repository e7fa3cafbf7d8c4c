#pragma once
// The file operations between the panels: File_op (the selection of one panel copied, moved or
// deleted towards another), F6's move to the partner panel and the refresh of both panels after
// it, F7's new folder, and the one runner through which every panel command's file operation
// goes (its progress on the status bar, the operation's own progress window with "Отмена").

#include "Platform/FileOperation/FileOperation.h"

#include <QString>
#include <QStringList>

class ShellPanels;

class ShellFileOps {
public:
    explicit ShellFileOps(ShellPanels &panels);

    // Form1.File_op: op (FileOperation's function) on the selection of panel Index1 towards the
    // folder of panel Index2.
    void File_op(int op, int Index1, int Index2);
    // The rows moved or deleted from panel IndexFrom leave it and appear in panel Indexto.
    void RefreshAfterRemovig(int IndexFrom, int Indexto);
    // F7: a new folder under the name the user types, in panel 1 or 4.
    void NewFolderInPanel(int index);
    // F6 (no modifier keys) in a panel: its selection moves to the partner panel (1 and 4, 2 and
    // 3), then both panels show the new state (the refresh for 1 and 4, new listings for 2 and 3).
    void MoveToPartner(int panel);
    // Runs a file operation between panels with its progress on the status bar and its progress
    // window (its "Отмена" stops it); after a move the empty shells of folders merged whole (of
    // moveSources) go. Gives what the engine reported of each object.
    FileOperation::Result run(FileOperation &fo, const QStringList &moveSources = {});
    // The operation running now, nullptr between operations.
    FileOperation *running() const { return m_running; }

private:
    ShellPanels &m_panels;
    FileOperation *m_running = nullptr;
};
