// Moving between panels and into another project, shortcuts, the panel-to-panel copy.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaHooks.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelMove.h"
#include "Tovrel/main/panels/ShellPanelsMoveLinkDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

using PanelMove::isFolder;
using PanelMove::joinPath;

namespace {

// The wait pointer of the main window for the time of one command.
class WaitPointer {
public:
    // The destructor restores the pointer on each way out of the scope, including early returns
    // and errors.
    explicit WaitPointer(QWidget &w) : m_w(w) { m_w.setCursor(Qt::WaitCursor); }
    ~WaitPointer() { m_w.unsetCursor(); }
    // A copy would restore the pointer a second time when it ends, perhaps while the command is
    // still running, so copying is ruled out.
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;

private:
    QWidget &m_w;
};

} // namespace

void ShellPanels::connectMove()
{
    MenuCommands.insert(QStringLiteral("mnuLeftCopyToRight2"), [this] { Copy(1, 4, true); });
    MenuCommands.insert(QStringLiteral("mnuRightCopytoLeft2"), [this] { Copy(4, 1, true); });
    // The shortcut items send F11 to their panel.
    auto f11 = [this](int index) {
        int key = 122, shift = 0;
        ListView1_KeyDown(index, key, shift);
    };
    // Each command keeps its own copy of f11, which holds only this, so it stays valid after
    // connectMove has returned.
    MenuCommands.insert(QStringLiteral("mnuLeftCreateLinkInRight"), [f11] { f11(1); });
    MenuCommands.insert(QStringLiteral("mnuRightCreateLinkInLeft"), [f11] { f11(4); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopCreateLink"), [this] { mnuPopCreateLink_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopCopyCacheApp"), [this] { mnuPopCopyCacheApp_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopRemove"), [this] { mnuPopRemove_Click(); });
    registerCreateLinkDialog();
    // The copy buttons between the right panel and the application cache.
    const std::pair<const char *, std::function<void()>> buttons[] = {
        {"cmdAdd", [this] { cmdAddClick(false); }},
        {"cmdAddApp", [this] { cmdAddClick(true); }},
        {"cmdAdd2_3", [this] { cmdAdd2_3_Click(); }},
    };
    for (const auto &[name, run] : buttons) {
        // A button the form does not have is skipped, and the others are still connected.
        Forms::CommandButton *b = m_form.button(QString::fromLatin1(name));
        if (!b)
            continue;
        const QString context = QStringLiteral("Form1.") + QString::fromLatin1(name) + QStringLiteral("_click ");
        // The function and the context text are copied into the handler, because the table is
        // local to this method. A VbError ends in a message here and does not leave the slot.
        connect(b, &Forms::CommandButton::Click, this, [run = run, context] {
            try {
                run();
            } catch (const Vb::VbError &e) {
                Boxes::MsgBox(QStringLiteral("Ошибка в модуле ") + context + QStringLiteral("\r\n") +
                                  QString::number(e.number()) + QStringLiteral("  ") + e.description(),
                              Boxes::vbCritical);
            }
        });
    }
}

void ShellPanels::cmdAddClick(bool toList)
{
    // Only while the right panel is shown with a folder of its own.
    if (panel[4].ftpConnected || GetArcFlag(4) != 0 || !m_form.Frame2()->isVisibleTo(&m_form))
        return;
    // With toList the copy goes from panel 3 to panel 4, otherwise from panel 4 to panel 3.
    if (toList) {
        Copy(3, 4, false);
        return;
    }
    // Only copying into the cache may need its folder made, and that happens before Copy so that
    // the target is there.
    const QString cache = joinPath(state().DirPath, QStringLiteral("Cache"));
    if (!isFolder(cache))
        QDir().mkpath(WinPath::toNative(cache));
    Copy(4, 3, false);
}

// ---- F6 ------------------------------------------------------------------------------------------

void ShellPanels::KeyMove(const KeyCommandContext &c)
{
    const int a = c.index;
    const int t = c.targetPanel;
    // Both panel numbers are checked against 1 to 4 before they index the panel array; the source
    // must have a list as well.
    if (a < 1 || a > 4 || t < 1 || t > 4 || !list(a))
        return;
    // A cache source, or a pack number above 0 on either side, rules the move out.
    if (panel[size_t(a)].ieCache || panel[size_t(a)].packNumber > 0 || panel[size_t(t)].packNumber > 0)
        return;
    Forms::ListView *lv = list(a);
    // The archive flags of both panels choose the way. An ordinary move returns at once; the
    // archive ways, and the case where no move is possible, go on to the line that marks the
    // current row again.
    switch (PanelMove::moveWay(GetArcFlag(a), GetArcFlag(t))) {
    case PanelMove::MoveWay::Ordinary:
        moveOrdinary(a);
        return;
    case PanelMove::MoveWay::OutOfArchive:
        moveWithArchive(c, true);
        break;
    case PanelMove::MoveWay::IntoArchive:
        moveWithArchive(c, false);
        break;
    case PanelMove::MoveWay::None:
        break;
    }
    if (Forms::ListItem *current = lv->SelectedItem())
        current->setSelected(true);
}

void ShellPanels::moveOrdinary(int a)
{
    Forms::ListView *lv = list(a);
    const int to = PanelMove::movePartner(a);
    // The rows "." and ".." stand for folders that must not move, so they lose their selection
    // first. Rows count from 1, and Item(2) is asked for only when at least two exist.
    if (lv->ListItems().Count() >= 2) {
        if (lv->ListItems().Item(1)->Text() == QLatin1String("."))
            lv->ListItems().Item(1)->setSelected(false);
        if (lv->ListItems().Item(2)->Text() == QLatin1String(".."))
            lv->ListItems().Item(2)->setSelected(false);
    }
    // The folders whose links follow them, once the disk says they moved.
    QList<std::pair<QString, QString>> folders;
    // The paths are worked out before the move, while the rows still describe the old places.
    // Without a list on the other side no links are followed, but the move itself is still asked
    // for.
    if (list(to)) {
        const PanelFileOp::Place source{panelFolder(a), panel[size_t(a)].altFolders.value_or(QStringList())};
        const PanelFileOp::Place target{panelFolder(to), panel[size_t(to)].altFolders.value_or(QStringList())};
        const QString arrival = target.arrival();
        for (Forms::ListItem *item : lv->ListItems()) {
            if (!item->Selected() || !PanelFileOp::isFolderKind(item->Icon()) || arrival.isEmpty())
                continue;
            try {
                const PanelFileOp::Row row = PanelRows::rowOf(lv, item);
                const PanelFileOp::Names n = PanelFileOp::namesOf(row, ShellNames::panelTable(a));
                // A row may come from an alternative folder, so its source is found through its
                // own number; all rows share the one arrival folder.
                const QString from = source.folderOf(row.altNumber);
                if (!from.isEmpty())
                    folders.append({joinPath(from, n.winName), joinPath(arrival, n.winName)});
            } catch (const Vb::VbError &) {
                // A row without its record moves by what File_op makes of it, without links.
            }
        }
    }
    fileOps().MoveToPartner(a);
    // A folder has moved only if the old path is gone and the new one exists. A cancelled or
    // failed move leaves the old folder in place, and its links stay as they are.
    for (const auto &[from, dest] : folders)
        if (!isFolder(from) && isFolder(dest))
            followMovedFolder(from, dest);
}

void ShellPanels::followMovedFolder(const QString &from, const QString &to)
{
    const ShellState &s = state();
    // This step runs for each moved folder; the mail and address steps below need more.
    PanelMove::followRelatives(from, to, s.prj);
    const QString oldKey = PanelMail::ProjectKey(from, s.prj, s.ArcPrj);
    const QString newKey = PanelMail::ProjectKey(to, s.prj, s.ArcPrj);
    // Mail and addresses are filed under the project key. If either place has no key, or both have
    // the same one, there is nothing to carry over.
    if (oldKey.isEmpty() || newKey.isEmpty() || oldKey == newKey)
        return;
    const bool oldArc = PanelMail::InArchive(from, s.ArcPrj);
    const bool newArc = PanelMail::InArchive(to, s.ArcPrj);
    const RootMoveHandlers &hooks = rootMoveHandlers();
    // Both handlers are optional and are called only when set. Their arguments differ in order:
    // this one takes both keys and then both archive flags, the next pairs each key with its flag.
    if (hooks.mailFolderMoved)
        hooks.mailFolderMoved(oldKey, newKey, oldArc, newArc);
    if (hooks.addressFolderMoved)
        hooks.addressFolderMoved(oldKey, oldArc, newKey, newArc);
}

void ShellPanels::KeyChooseProject()
{
    // The main toolbar's "Folders" command chooses the composite project, here in the folder
    // browser shown maximised; its next showing is at its own size again.
    auto *browser = qobject_cast<Forms::Form *>(BrowserWindow());
    // The state must be set before the click that shows the browser. The cast gives null when
    // there is no such form, and the command then runs without resizing.
    if (browser)
        browser->setWindowStateValue(Forms::vbMaximized);
    clickFoldersButton();
    if (browser)
        browser->setWindowStateValue(Forms::vbNormal);
}

void ShellPanels::clickFoldersButton()
{
    Forms::Toolbar *bar = m_form.Toolbar1();
    // Emitting the toolbar's own signal runs whatever is connected to it, as a press of the button
    // would. Without the toolbar or the button nothing happens.
    if (Forms::Button *b = bar ? bar->Buttons().Item(QStringLiteral("Folders")) : nullptr)
        emit bar->ButtonClick(b);
}

// ---- the panel-to-panel copy -------------------------------------------------------------------

void ShellPanels::Copy(int source, int target, bool multiply)
{
    Forms::ListView *from = list(source);
    Forms::ListView *to = list(target);
    if (!from || !to)
        return;
    // Only the copy from panel 1 to panel 4 answers a hidden target with a beep.
    if (source == 1 && target == 4 && !to->isVisibleTo(&m_form)) {
        QApplication::beep();
        return;
    }
    // Nothing chosen in the source panel (an empty or freshly listed one): nothing to copy, as
    // the panels' keys do without a selected row.
    if (!from->SelectedItem())
        return;
    WaitPointer wait(m_form);
    PanelState &ts = panel[size_t(target)];
    // The folder is noted before the copy starts, and the same path serves the reload at the end.
    const QString targetFolder = panelFolder(target);
    const PanelFileOp::Place sourcePlace{panelFolder(source), panel[size_t(source)].altFolders.value_or(QStringList())};
    const PanelFileOp::Place targetPlace{targetFolder, ts.altFolders.value_or(QStringList())};

    // Both lists are filled in step, so a position in rows names the same row in items. The plan's
    // item.position relies on that.
    QList<PanelFileOp::Row> rows;
    QList<Forms::ListItem *> items;
    for (Forms::ListItem *item : from->ListItems())
        if (item->Selected()) {
            rows << PanelRows::rowOf(from, item);
            items << item;
        }
    const PanelMove::CopyPlan plan =
        PanelMove::planCopy(rows, sourcePlace, targetPlace, target, multiply, ShellNames::panelTable(source));
    // Rows taken into the plan lose their selection even when the destination turns out to be
    // missing; selected rows the plan left out keep it.
    for (const PanelMove::CopyItem &item : plan.items)
        items.at(item.position)->setSelected(false);
    if (plan.noDestination) {
        Boxes::MsgBox(QStringLiteral("Папка \r\n") + plan.missingFolder + QStringLiteral("\r\nне найдена!"),
                      Boxes::vbCritical);
        return;
    }

    if (!plan.pairs.isEmpty()) {
        QStringList sources, targets, fromPaths, toPaths;
        for (const PanelMove::CopyPair &p : plan.pairs) {
            sources << p.source;
            targets << p.target;
        }
        ShellHelpers::ConcatReportingMissing(sources, targets, fromPaths, toPaths);
        // The planned paths may all drop out here, and then no file operation is started.
        if (!fromPaths.isEmpty()) {
            // With FOF_MULTIDESTFILES the first source goes to the first target, the second to the
            // second and so on, so both lists must keep the same length and order.
            FileOperation fo(FileOperation::FO_COPY, fromPaths, toPaths,
                             FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMMKDIR);
            const FileOperation::Result result = fileOps().run(fo);
            // Display names go only with the copies the engine reports done.
            for (const PanelMove::CopyPair &p : plan.pairs) {
                // Several pairs can belong to one item, so the names are looked up through p.item
                // and stored under the path number of the pair.
                const PanelMove::CopyItem &item = plan.items.at(p.item);
                if (item.named && PanelMove::arrived(result, p.target))
                    nnSetNames(target, p.pathNumber, item.names.winName, item.names.winExtension, item.names.newName,
                               item.names.newExtension, item.names.iconType);
            }
        }
    }

    // The tables are saved before they are loaded again, so that the names set above are part of
    // what is read. Number 0 is the panel's own folder; with two alternative folders, tables 0, 1
    // and 2 are written.
    nnSavePanelTable(target, 0);
    for (int k = 1; k <= ShellHelpers::CollectionCount(ts.altFolders); ++k)
        nnSavePanelTable(target, k);
    nnLoadPanelTable(target);
    m_form.repaint();
    // The target is listed again even when nothing was copied. Panels 1 and 4 share one method,
    // while panels 2 and 3 have their own.
    switch (target) {
    case 1:
    case 4:
        // Navigate gets a list that is present, if empty, where the panel had none.
        if (!ts.altFolders)
            ts.altFolders = QStringList();
        Navigate(targetFolder, Get_Template(target), target, Get_WorkNumber(target) + 1, ts.altPath, ts.altFolders);
        break;
    case 2:
        Navigate2(targetFolder, Get_Template(2));
        break;
    case 3:
        Navigate3(targetFolder, Get_Template(3));
        break;
    default:
        break;
    }
    // This comes after the reload, since it has to work on the new rows.
    FindTwoDots(target);
    Lvwscroll::instance().SetMaxColWidth(to);
}
