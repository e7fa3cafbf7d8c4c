/*
 * Copies, moves or deletes the selection of one panel towards another, updates both lists after a
 * move and makes new folders. File_op turns the selected rows into a request and hands its paths
 * to run, which reports progress and clears away emptied source folders. MoveToPartner calls
 * File_op and then either relists both panels or calls RefreshAfterRemovig. That refresh judges by
 * what lies on disk and reads the rows still selected in the source list, so the source panel must
 * not be relisted between the two.
 */
#include "Tovrel/main/panels/ShellFileOps.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/services/ShellNames.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <memory>

using PanelFileOp::Names;
using PanelFileOp::Place;
using PanelFileOp::Row;

namespace {

// Whole bytes in groups of three digits, without a unit. The passage through double is exact up to
// 2^53 bytes.
QString sizeText(qint64 bytes)
{
    return Vb::FormatNumber(double(bytes), QStringLiteral("#,##0"));
}

QString dateText(const QDateTime &date)
{
    return Vb::FormatDate(date, QStringLiteral("General Date"));
}

QString joinPath(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

// where is read as Latin-1, so it must be a plain routine name; the description may hold any text.
void reportError(const Vb::VbError &e, const char *where)
{
    Boxes::msgError(e.number(), QString::fromLatin1(where), e.description());
}

// The progress of a panel's file operation on the status bar: shown on the first report and then
// at most ten times a second (a copy of many small files would otherwise lay out the bar for each
// file), the window painted meanwhile without the user's input; false once the program is asked
// to end.
FileOperation::ProgressHandler statusProgress(ShellPanels &panels)
{
    // The timer is shared, so copies of the handler keep one common clock that lives as long as
    // any of them. The panels are held by reference and must outlive the handler.
    auto shown = std::make_shared<QElapsedTimer>();
    return [&panels, shown](const FileOperation::Progress &p) {
        // A timer that was never started marks the first report. With reports at 0, 40, 90 and 130
        // ms, those at 0 and 130 are drawn.
        if (!shown->isValid() || shown->elapsed() >= 100) {
            const bool bytes = p.bytesTotal > 0;
            // Bytes are the measure when their total is known, otherwise the items: 512 of 2048
            // bytes gives 0.25, shown as 25 of 100. The lower limit of 1 prevents a division by
            // zero when no items are counted.
            const double part = bytes ? double(p.bytesDone) / double(p.bytesTotal)
                                      : double(p.itemsDone) / double(std::max(p.itemsTotal, 1));
            panels.ShowProgress(p.current, 100.0 * part, 100);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            shown->start();
        }
        // Asked on every report, also on those not drawn, so a request to end is noticed without
        // waiting for the next drawing.
        return !ProgramEnd::requested();
    };
}

} // namespace

ShellFileOps::ShellFileOps(ShellPanels &panels) : m_panels(panels) {}

// ---- the runner -------------------------------------------------------------------------------

FileOperation::Result ShellFileOps::run(FileOperation &fo, const QStringList &moveSources)
{
    fo.setProgressHandler(statusProgress(m_panels));
    // The progress handler processes events, so another operation may start inside this one. The
    // outer pointer is put back afterwards, and running() then names the outer operation again or
    // gives nullptr.
    FileOperation *outer = m_running;
    m_running = &fo;
    const FileOperation::Result result = fo.run();
    m_running = outer;
    m_panels.HideProgress();
    // Only the empty shells of folders merged whole go (to the Trash, as the move allowed
    // undo); a folder the move did not take completely stays where it is.
    const QStringList leftovers = PanelFileOp::leftoverFolders(moveSources, result);
    if (!leftovers.isEmpty())
        (void)FileOperation(FileOperation::FO_DELETE, leftovers, {},
                      FileOperation::FOF_ALLOWUNDO | FileOperation::FOF_NOCONFIRMATION | FileOperation::FOF_SILENT)
            .run();  // an empty shell left behind loses nothing
    // The result describes the requested operation only; the outcome of the clean-up is not part
    // of it.
    return result;
}

// ---- file operation between panels ------------------------------------------------------------

void ShellFileOps::File_op(int op, int Index1, int Index2)
{
    Forms::ListView *from = m_panels.list(Index1);
    if (!from || !m_panels.list(Index2))
        return;
    // Panel 4 can be hidden, and then nothing may be copied or moved into it unseen. A delete puts
    // nothing there, so it is let through.
    if (Index2 == 4 && op != FileOperation::FO_DELETE && !m_panels.list(4)->isVisibleTo(&m_panels.form())) {
        QApplication::beep();
        return;
    }
    PanelFileOp::Request req;
    Place source{m_panels.panelFolder(Index1), m_panels.panel[size_t(Index1)].altFolders.value_or(QStringList())};
    try {
        // The collection is made empty for a panel that has none yet.
        if (!m_panels.panel[size_t(Index1)].altFolders)
            m_panels.panel[size_t(Index1)].altFolders = QStringList();
        const Place target{m_panels.panelFolder(Index2), m_panels.panel[size_t(Index2)].altFolders.value_or(QStringList())};
        QList<Row> selected;
        // Rows are counted from 1, so the loop includes count itself.
        const int count = from->ListItems().Count();
        for (int i = 1; i <= count; ++i) {
            Forms::ListItem *item = from->ListItems().Item(i);
            if (item->Selected())
                selected << PanelRows::rowOf(from, item);
        }
        // An error while the request is built returns before any work is deleted or any file
        // operation starts.
        req = PanelFileOp::build(op, selected, source, target, ShellNames::panelTable(Index1));
    } catch (const Vb::VbError &e) {
        reportError(e, "File_op");
        return;
    }

    // A deleted work leaves the folder's work.lst as it is now, found by its name and folder.
    for (const Row &w : req.works) {
        // tableIndex counts from 1: a value of 3 reads entry 2 of the table. A value outside the
        // table, such as 0, leaves the row's own text as the name.
        QString name = w.text;
        if (w.tableIndex >= 1 && w.tableIndex <= ShellNames::panelTable(Index1).size())
            name = ShellNames::panelTable(Index1).at(w.tableIndex - 1).WinName;
        try {
            // The error is caught inside the loop, so one work that fails does not keep the others
            // from being deleted.
            PanelFileOp::deleteWork(source.folder, name, w.toolTip);
        } catch (const Vb::VbError &e) {
            reportError(e, "File_op");
        }
    }

    if (req.noDestination) {
        Boxes::MsgBox(QStringLiteral("Папка панели №") + QString::number(Index2) + QStringLiteral(" не существует!"),
                      Boxes::vbExclamation);
        return;
    }
    if (!req.sources.isEmpty()) {
        // A delete has no targets: its folders go whole, never merged file by file.
        QStringList fromPaths, toPaths;
        ShellHelpers::ConcatReportingMissing(req.sources, op == FileOperation::FO_DELETE ? QStringList() : req.targets,
                                             fromPaths, toPaths);
        // The list can come back empty when none of the sources is left, and then no operation
        // starts.
        if (!fromPaths.isEmpty()) {
            const int flags = FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_ALLOWUNDO |
                              FileOperation::FOF_NOCONFIRMMKDIR;
            FileOperation fo(FileOperation::Function(op), fromPaths,
                             op == FileOperation::FO_DELETE ? QStringList() : toPaths, flags);
            run(fo, op == FileOperation::FO_MOVE ? req.sources : QStringList());
        }
    }
    Vb::DoEvents();
    try {
        // Comes after the operation because it needs the source folders, additional ones included,
        // in the state the operation left them.
        ShellNames::nnPurgeMissing(ShellNames::panelTable(Index1), source.byPathNumber());
    } catch (const Vb::VbError &e) {
        reportError(e, "File_op");
    }
}

void ShellFileOps::MoveToPartner(int n)
{
    // Indexed by panel number: 1 and 4 are partners, as are 2 and 3. Element 0 only fills the
    // place before panel 1.
    static constexpr int partner[5] = {0, 4, 3, 2, 1};
    if (n < 1 || n > 4)
        return;
    const int to = partner[n];
    // With the right panel hidden nothing moves, and there is nothing to bring up to date.
    const bool hidden = to == 4 && !m_panels.list(4)->isVisibleTo(&m_panels.form());
    // Called for a hidden panel 4 as well, because File_op gives the beep.
    File_op(FileOperation::FO_MOVE, n, to);
    if (hidden)
        return;
    if (n == 1 || n == 4) {
        RefreshAfterRemovig(n, to);
    } else {
        m_panels.SelectNavigate(n);
        m_panels.SelectNavigate(to);
    }
}

// ---- refresh after moving or deleting ---------------------------------------------------------

void ShellFileOps::RefreshAfterRemovig(int IndexFrom, int Indexto)
{
    // Goes through the selected source rows, adds or updates a target row for each object found in
    // the target folder, and removes the source row once its object is gone. Rows that are not
    // selected keep their place and contents.
    Forms::ListView *from = m_panels.list(IndexFrom);
    Forms::ListView *to = m_panels.list(Indexto);
    if (!from || !to)
        return;
    const Place source{m_panels.panelFolder(IndexFrom), m_panels.panel[size_t(IndexFrom)].altFolders.value_or(QStringList())};
    const Place targetPlace{m_panels.panelFolder(Indexto), m_panels.panel[size_t(Indexto)].altFolders.value_or(QStringList())};
    int targetNumber = 0;
    // arrival gives the folder that receives objects and its path number. If it gives none, the
    // plain folder serves only to build paths; haveTarget stays false, so no row is added to the
    // target.
    QString target = targetPlace.arrival(&targetNumber);
    const bool haveTarget = !target.isEmpty();
    if (!haveTarget)
        target = targetPlace.folder;
    const NameTable &fromTable = ShellNames::panelTable(IndexFrom);
    bool notAll = false;
    Lvwscroll &lvw = Lvwscroll::instance();
    // Sorting is off while rows are added and filled, so a changed cell does not move them;
    // srt_listview puts them in order at the end.
    to->setSorted(false);

    auto fillColumns = [&](Forms::ListItem *row, const QString &path, bool folder) {
        try {
            if (folder) {
                const Fso::Folder f = Fso::GetFolder(path);
                // A folder's size has to be summed over its whole contents, so it is asked for
                // only when the setting wants it.
                if (m_panels.state().foldersizeFlag)
                    row->setSubItems(2, sizeText(f.Size()));
                row->setSubItems(3, dateText(f.DateCreated()));
            } else {
                const Fso::File f = Fso::GetFile(path);
                row->setSubItems(2, sizeText(f.Size()));
                row->setSubItems(3, dateText(f.DateCreated()));
            }
            row->setSubItems(4, ShellHelpers::AttrString(path));
        } catch (const Vb::VbError &) {
            // The column keeps what it had.
        }
    };

    try {
        // From the last row to the first, so removing a row leaves the rows still to come.
        for (int i = from->ListItems().Count(); i >= 1; --i) {
            Forms::ListItem *item = from->ListItems().Item(i);
            if (!item->Selected())
                continue;
            const Row row = PanelRows::rowOf(from, item);
            // Rows of a refused kind stay in the source list and do not count towards the closing
            // message.
            if (PanelFileOp::refusedKind(row.kind))
                continue;
            const Names n = PanelFileOp::namesOf(row, fromTable);
            const bool folder = n.iconType == 1;
            const QString arrived = joinPath(target, n.fileName());
            const QFileInfo info(WinPath::toNative(arrived));
            // The kind must match: a file where a folder was expected does not count, nor the
            // reverse. The test for a link is needed because exists() follows it and gives false
            // when its target is missing.
            const bool there = haveTarget && (folder ? info.isDir() : (info.exists() || info.isSymLink()) && !info.isDir());
            if (there) {
                QString kind = row.kind, smallKind = row.smallKind;
                // Folders and FTP works keep the source row's kind. Other files get theirs from
                // the attributes at the new place; a negative value means they could not be read
                // and counts as not hidden.
                if (!folder && !PanelFileOp::isFtpWork(row.kind)) {
                    const int attr = Files::nativeAttributes(WinPath::toNative(arrived));
                    kind = smallKind = attr >= 0 && (attr & Files::vbHidden) ? QStringLiteral("Any_File?h")
                                                                             : QStringLiteral("Any_File");
                }
                Forms::ListItem *shown = nullptr;
                // A row already showing this kind and name is reused, so an object that replaced
                // another is not listed twice.
                if (const int at = lvw.FindListitem(to, kind, n.newName))
                    shown = to->ListItems().Item(at);
                else
                    shown = to->ListItems().Add(0, {}, n.newName, kind, smallKind);
                if (folder) {
                    shown->setToolTipText(arrived);
                } else if (PanelFileOp::isFtpWork(row.kind)) {
                    shown->setSubItems(1, QStringLiteral(" Рабочий каталог удалённый"));
                    shown->setTag(n.fileName());
                } else {
                    shown->setSubItems(1, n.newExtension.isEmpty() ? PanelFileOp::kNoExtension : n.newExtension);
                    shown->setToolTipText(arrived);
                    // The file's own picture where it now lies; its kind key stays.
                    QString key = kind;
                    m_panels.LvwExtractIcon(Indexto, n.winName, n.winExtension, key, false, targetNumber);
                    // An image index is valid only within one list, so it is looked up in the list
                    // that serves the current view. Without a positive index the row keeps the
                    // picture of its kind.
                    Forms::ImageList *serving = to->View() == Forms::ListView::lvwIcon ? to->Icons() : to->SmallIcons();
                    if (!key.isEmpty() && serving)
                        if (const int image = serving->IndexOf(key); image > 0)
                            shown->setDisplayedImage(image);
                }
                fillColumns(shown, arrived, folder);
                shown->setSubItems(5, QString::number(targetNumber));
                // Only a row with an entry in the source table takes its names along. The target
                // table gives it a new index for column 6, as the old one counts in the other
                // table.
                if (row.tableIndex >= 1) {
                    const qint32 index = ShellNames::nnSetNames(Indexto, targetNumber, n.winName, n.winExtension,
                                                                n.newName, n.newExtension, n.iconType);
                    shown->setSubItems(6, QString::number(index));
                }
            }
            // The disk decides, not the result of the operation: with three rows selected and one
            // file still in its folder, two rows go, one stays, and the message at the end
            // appears.
            if (PanelFileOp::stillInSource(n, row.altNumber, source))
                notAll = true;
            else
                from->ListItems().Remove(i);
        }
        // The target's display names reach its folders' Newname.dat.
        const QStringList folders = targetPlace.byPathNumber();
        // k is the path number, so each folder receives only the names entered under its own
        // number.
        for (int k = 0; k < folders.size(); ++k)
            ShellNames::nnSaveTable(ShellNames::panelTable(Indexto), k, folders.at(k));
    } catch (const Vb::VbError &e) {
        // The refresh ends here: the rows handled so far stay as they are.
        reportError(e, "RefreshAfterRemovig");
        return;
    }
    // Removing rows can leave the current row unselected, so it is selected again.
    if (Forms::ListItem *current = from->SelectedItem())
        current->setSelected(true);
    m_panels.srt_listview(Indexto);
    lvw.SetMaxColWidth(to);
    if (notAll)
        Boxes::MsgBox(QStringLiteral("Не все объекты были перемещены или удалены из панели №\r\n") +
                          QString::number(IndexFrom),
                      Boxes::vbCritical);
}

// ---- new folder -------------------------------------------------------------------------------

void ShellFileOps::NewFolderInPanel(int index)
{
    if (index < 1 || index > 4)
        return;
    PanelState &ps = m_panels.panel[size_t(index)];
    if (ps.ieCache || ps.packNumber > 0)
        return;
    if (m_panels.GetArcFlag(index) != 0) {
        Boxes::MsgBox(QStringLiteral("Данная операция для архивных файлов не реализована!"));
        return;
    }
    // Tested after the archive check, so panels 2 and 3 give the archive message first and
    // otherwise do nothing.
    if (index != 1 && index != 4)
        return;
    // The parent is settled before the user is asked, so no name is typed that could not be used.
    const QString parent = PanelFileOp::newFolderParent(m_panels.panelFolder(index), ps.altPath, ps.altFolders);
    if (parent.isEmpty())
        return;
    const QString typed = Boxes::InputBox(QStringLiteral("Введите имя новой папки"), QStringLiteral("Создание новой папки"));
    QString shown;
    // An unusable name ends silently and an existing one gets a message. Only Made goes on, with
    // shown holding the name under which the new row is looked up.
    switch (PanelFileOp::makeNewFolder(parent, typed, &shown)) {
    case PanelFileOp::NewFolder::NoName:
        return;
    case PanelFileOp::NewFolder::Exists:
        Boxes::MsgBox(QStringLiteral("Папка с таким именем уже существует!"), Boxes::vbInformation);
        return;
    case PanelFileOp::NewFolder::Made:
        break;
    }
    // The new row exists only after this relisting, so the search and the column width must follow
    // it.
    m_panels.relistPanel(index, parent);
    Lvwscroll::instance().FindListitem(m_panels.list(index), QStringLiteral("CloseFold"), shown);
    Lvwscroll::instance().SetMaxColWidth(m_panels.list(index));
}
