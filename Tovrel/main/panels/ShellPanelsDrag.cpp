/*
 * The list views' drag events come in through connectDrag and go to handlers that take the panel
 * number, 1 to 4. A drag out collects the selected rows, and if it ends as a move the source panel
 * is purged and listed again. Hovering only asks PanelDrop for an effect, while a drop picks the
 * action, finds the target folder, plans the paths, runs the shell operation, then stores display
 * names and lists the panel again. The handlers share the panel states and the main window's
 * paths, so a drop has to finish its file work before the names are saved and the listing runs.
 */
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/main/panels/ShellFileOps.h"

// Drag and drop of the panels: the file list a drag out of a panel carries, the end of a drag,
// the effect shown over a panel and the drop, which copies, moves or makes shortcuts through
// the shell's file operation. Other programs exchange the same list as text/uri-list.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelDrop.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

using PanelRows::numberOf;
using PanelRows::subText;

// An empty path counts as no folder, and so does a path that names an existing file.
bool isDir(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

void moduleBox(const char *where, const Vb::VbError &e)
{
    Boxes::MsgBox(QStringLiteral("Ошибка в модуле ") + QString::fromLatin1(where) + QStringLiteral("\r\n") + QString::number(e.number()) +
                  QStringLiteral("  ") + e.description());
}

} // namespace

namespace {

// Drag start, hover and drop all build their mode here, so one panel is judged by the same facts
// each time. n indexes the panel array directly and has to be a valid panel number.
PanelDrop::Mode modeOf(const ShellPanels &panels, int n)
{
    const PanelState &ps = panels.panel[size_t(n)];
    PanelDrop::Mode m;
    m.archive = panels.GetArcFlag(n) != 0 || ps.arcMode;
    m.ieCache = ps.ieCache;
    m.ftp = ps.ftpShown;
    m.pack = ps.packNumber;
    return m;
}

} // namespace

// Gives the paths as the result and the permitted effects through AllowedEffects. The caller needs
// both: zero effects or an empty list means that nothing is dragged.
QStringList ShellPanels::ListView1_OLEStartDrag(int index, int &AllowedEffects)
{
    // Cleared before the first return, so a panel without a list view does not leave the event's
    // incoming value standing.
    AllowedEffects = 0;
    Forms::ListView *lv = list(index);
    if (!lv)
        return {};
    try {
        AllowedEffects = PanelDrop::dragEffects(index, state().Path1, modeOf(*this, index));
        if (AllowedEffects == 0)
            return {};
        QList<PanelDrop::Row> selected;
        for (Forms::ListItem *item : lv->ListItems()) {
            if (item->Selected())
                selected << PanelRows::rowOf(lv, item);
        }
        const PanelState &ps = panel[size_t(index)];
        return PanelDrop::dragPaths(selected, Get_Path(index), ps.altPath, ps.altFolders.value_or(QStringList()),
                                    ShellNames::panelTable(index));
    } catch (const Vb::VbError &e) {
        // AllowedEffects may already be nonzero when an error comes, so it is the empty list that
        // stops the caller from filling the data object.
        moduleBox("ListView1_OLEStartDrag ", e);
        return {};
    }
}

// Only a move takes rows away from the source panel; after a copy or a shortcut it stays as it is.
void ShellPanels::ListView1_OLECompleteDrag(int index, int Effect)
{
    if (Effect != Forms::vbDropEffectMove)
        return;
    nnPurgePanel(index);
    Lvwscroll &lvs = Lvwscroll::instance();
    switch (index) {
    case 1:
    case 4: {
        PanelState &ps = panel[size_t(index)];
        // Gives the optional a value, so that Navigate receives an empty list here and not a
        // missing one.
        if (!ps.altFolders)
            ps.altFolders = QStringList();
        Navigate(Get_Path(index), Get_Template(index), index, Get_WorkNumber(index) + 1, QString(), ps.altFolders);
        lvs.SetMaxColWidth(list(index));
        lvs.FindListitem(list(index), QStringLiteral("DirUp"), QStringLiteral(".."));
        break;
    }
    case 2:
        // The panel's folder may itself be gone after the move, and then nothing is listed.
        if (isDir(Get_Path(2)))
            Navigate2(Get_Path(2), QString());
        break;
    case 3:
        Navigate3(Get_Path(3), QString());
        break;
    default:
        break;
    }
}

// When PanelDrop raises an error, Effect keeps the value it came in with.
void ShellPanels::ListView1_OLEDragOver(int index, bool hasFiles, int &Effect, int Button, int Shift)
{
    try {
        Effect = PanelDrop::dragOverEffect(index, state().Path1, modeOf(*this, index), hasFiles, Button, Shift);
    } catch (const Vb::VbError &e) {
        moduleBox("ListView1_OLEDragOver ", e);
    }
}

// files is null when the data holds no file list. Effect goes back to the drag source, so each
// refusal sets it to None before returning.
void ShellPanels::ListView1_OLEDragDrop(int index, const QStringList *files, int &Effect, int Button, int Shift)
{
    Q_UNUSED(Button);
    ShellState &st = state();
    PanelState &ps = panel[size_t(index)];
    const PanelDrop::Mode mode = modeOf(*this, index);
    // Has to come before the refusals below, where mode.ftp stands too: an FTP panel gets that far
    // only without files. Since the effect is Copy, a source panel of this program does not purge
    // its rows afterwards.
    if (mode.ftp && files && !files->isEmpty()) {
        // Files dropped on an FTP site go up to its folder.
        Effect = Forms::vbDropEffectCopy;
        if (PanelSource *site = sourceOf(index))
            site->copyIn(index, *files);
        return;
    }
    if ((index == 1 && st.Path1.isEmpty()) || mode.archive || mode.ieCache || mode.pack >= 1 || mode.ftp) {
        Effect = Forms::vbDropEffectNone;
        return;
    }
    m_form.setMousePointer(11);
    // The destructor sets the pointer back to 0 on every way out below, early returns and errors
    // included.
    struct Pointer {
        Form1 &form;
        ~Pointer() { form.setMousePointer(0); }
    } pointer{m_form};
    const PanelDrop::Action action = PanelDrop::dropAction(Shift);
    Effect = PanelDrop::effectOf(action);
    if (action == PanelDrop::Action::None)
        return;
    try {
        // The target folder and its path number.
        QString target;
        // 0 stands for the panel's own folder, and a higher number for one of its alternative
        // folders. If Path1 is gone and FirstExistingFolder answers with k = 2, the display names
        // further down are stored under 2.
        qint32 pathNumber = 0;
        if (index == 2) {
            target = Get_Path(2);
        } else if (index == 3) {
            // The cache of the view window's folder; none while it shows no folder.
            target = st.DirPath.isEmpty() ? QString() : Get_Path(3);
        } else {
            target = index == 1 ? st.Path1 : st.Path4;
            if (!isDir(target)) {
                qint32 k = 0;
                target = ShellHelpers::FirstExistingFolder(ps.altFolders, &k);
                pathNumber = target.isEmpty() ? 0 : k;
            }
        }
        if (target.isEmpty() || !files) {
            Effect = Forms::vbDropEffectNone;
            return;
        }
        const PanelDrop::Plan plan = PanelDrop::plan(index, *files, target, ps.altFolders.value_or(QStringList()));
        // A plan can be refused without a message; then the drop ends silently with no effect.
        if (plan.refused) {
            if (!plan.message.isEmpty())
                Boxes::MsgBox(plan.message, plan.style);
            Effect = Forms::vbDropEffectNone;
            return;
        }
        // A missing cache folder is made, hidden, once the drop is known to go ahead.
        if (index == 3 && !isDir(target)) {
            QDir().mkpath(WinPath::toNative(target));
            // The hidden flag is added to the attributes just read, so the others stay set.
            Files::SetAttr(target, Files::GetAttr(target) | Files::vbHidden);
        }
        // The display names go along with their objects, read before anything moves.
        QList<std::optional<PanelDrop::Carried>> names;
        // Adds one entry per source, an empty one where there is no name, so that index i means
        // the same file in names, plan.sources and plan.targets.
        for (const QString &s : plan.sources)
            names << PanelDrop::displayNameOf(s);

        if (action == PanelDrop::Action::Shortcuts) {
            // One failed shortcut does not stop the rest, and the box comes once after the loop.
            // An empty link name counts as a failure without a call to the shell.
            bool failed = false;
            cShell shell;
            for (const QString &s : plan.sources) {
                const QString lnk = PanelDrop::shortcutFile(target, s);
                if (lnk.isEmpty() || shell.CreateShellLink(lnk, s, QString(), QString(), s, 0, cShell::SHOWNORMAL) == 0)
                    failed = true;
            }
            if (failed)
                Boxes::MsgBox(QStringLiteral("При создании ярлыков возникали ошибки"), Boxes::vbCritical);
        } else if (!plan.sources.isEmpty()) {
            // Both lists start with an empty entry, so the real paths count from 1: sources a and
            // b become "", a, b. Source and target pairs stay aligned only if both lists are built
            // this way.
            QStringList sources{QString()}, targets{QString()};
            sources << plan.sources;
            targets << plan.targets;
            QString fromList, toList;
            ShellHelpers::Concat(sources, targets, fromList, toList);
            const int op = action == PanelDrop::Action::Move ? FileOperation::FO_MOVE : FileOperation::FO_COPY;
            // FOF_MULTIDESTFILES pairs each source with a target of its own, so the two lists need
            // the same length and order. FOF_NOCONFIRMMKDIR keeps the shell from asking before it
            // makes a folder.
            FileOperation fo(FileOperation::Function(op), FileOperation::splitList(fromList), FileOperation::splitList(toList),
                             FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMMKDIR);
            fileOps().run(fo, op == FileOperation::FO_MOVE ? plan.sources : QStringList());
        }

        // Display names under the target's folder number: for the objects that arrived (read
        // before a move took them from their folder), and for the objects shortcuts were made to.
        for (int i = 0; i < plan.sources.size(); ++i) {
            const std::optional<PanelDrop::Carried> &c = names.at(i);
            if (!c)
                continue;
            const bool shortcut = action == PanelDrop::Action::Shortcuts;
            // A shortcut leaves its object in place, so the source is tested; a copy or move is
            // tested at its target. A file that never arrived, say after a cancelled copy, gets no
            // name stored.
            const QFileInfo there(WinPath::toNative(shortcut ? plan.sources.at(i) : plan.targets.at(i)));
            if (!there.exists())
                continue;
            nnSetNames(index, pathNumber, c->winName, c->winExtension, c->newName, c->newExtension, c->iconType);
        }
        // Table 0 belongs to the panel's own folder and the rest to the alternatives: with two of
        // them, tables 0, 1 and 2 are saved.
        nnSavePanelTable(index, 0);
        for (int k = 1; k <= ShellHelpers::CollectionCount(ps.altFolders); ++k)
            nnSavePanelTable(index, k);

        // The panel's selection is cleared and the panel listed again.
        if (Forms::ListView *lv = list(index))
            for (Forms::ListItem *item : lv->ListItems())
                item->setSelected(false);
        Lvwscroll &lvs = Lvwscroll::instance();
        switch (index) {
        case 1:
            Navigate(st.Path1, st.Template, 1, numberOf(st.WN) + 1, ps.altPath, ps.altFolders);
            break;
        case 2:
            if (isDir(target))
                Navigate2(target, QString());
            break;
        case 3:
            Navigate3(target, QString());
            break;
        case 4:
            // Its own folder set, also when the drop went into one of its alternative folders:
            // that folder is merged in already (listed on its own, it would show twice).
            Navigate(st.Path4, st.Template4, 4, numberOf(st.WN4) + 1, ps.altPath, ps.altFolders);
            break;
        default:
            break;
        }
        // Done after the switch, because the widths and the search need the rows of the new
        // listing.
        if (index == 1 || index == 4) {
            lvs.SetMaxColWidth(list(index));
            lvs.FindListitem(list(index), QStringLiteral("DirUp"), QStringLiteral(".."));
        }
    } catch (const Vb::VbError &e) {
        // Data without the wanted format is no failure of the drop, so that error passes without a
        // box, as do numbers below 1.
        if (e.number() != Forms::errDataFormatMissing && e.number() >= 1)
            moduleBox("ListView1_OLEDragDrop ", e);
    }
}

// The four panels are drag sources and drop targets of file lists.
void ShellPanels::connectDrag()
{
    // Panels count from 1, and one without a list view is skipped. The lambdas capture n by value,
    // because the loop variable is gone when they run.
    for (int n = 1; n <= 4; ++n) {
        Forms::ListView *lv = list(n);
        if (!lv)
            continue;
        lv->setOLEDragMode(1);
        lv->setOLEDropMode(1);
        connect(lv, &Forms::ListView::OLEStartDrag, this, [this, n](Forms::DataObject *Data, int &AllowedEffects) {
            const QStringList paths = ListView1_OLEStartDrag(n, AllowedEffects);
            if (AllowedEffects == 0 || paths.isEmpty())
                return;
            // The paths travel in Files(); SetData brings no value and only names the format,
            // which the hover and drop handlers test with GetFormat.
            Data->Files() = paths;
            Data->SetData({}, Forms::vbCFFiles);
        });
        connect(lv, &Forms::ListView::OLECompleteDrag, this, [this, n](int &Effect) { ListView1_OLECompleteDrag(n, Effect); });
        connect(lv, &Forms::ListView::OLEDragOver, this,
                [this, n](Forms::DataObject *Data, int &Effect, int Button, int Shift, double, double, int) {
                    ListView1_OLEDragOver(n, Data && Data->GetFormat(Forms::vbCFFiles), Effect, Button, Shift);
                });
        connect(lv, &Forms::ListView::OLEDragDrop, this,
                [this, n](Forms::DataObject *Data, int &Effect, int Button, int Shift, double, double) {
                    // The handler gets a pointer to this local list, valid only during the call.
                    // Null tells it that the data held no file list at all, which an empty list
                    // would not.
                    const bool hasFiles = Data && Data->GetFormat(Forms::vbCFFiles);
                    const QStringList files = hasFiles ? Data->Files() : QStringList();
                    ListView1_OLEDragDrop(n, hasFiles ? &files : nullptr, Effect, Button, Shift);
                });
    }
}
