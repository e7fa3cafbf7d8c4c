/*
 * Puts the selected rows of the active panel on the clipboard and pastes what the clipboard holds
 * into the active panel's place. A copy splits the rows into a file list and the shell's own
 * objects; the objects are held in PanelClipboard::copied() and also travel encoded beside the
 * files. A paste picks its target folder by panel number, stores the objects, lets
 * PasteClipboardFiles copy the files, then saves the name tables and lists the panel again. The
 * tables are saved after the files because PasteClipboardFiles enters the display names of what
 * arrived.
 */
#include "Tovrel/main/panels/ShellClipboard.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PopupMenu.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellFileOps.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"
#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/PanelDrop.h"
#include "Tovrel/panels/PanelSource.h"

#if defined(TOVREL_HAS_PACKAGES)
#include "Tovrel/projects/PackageFile.h"
#endif
#if defined(TOVREL_HAS_PLANS)
#include "Tovrel/projects/plans/SubPrj.h"
#endif

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

namespace {

bool isDir(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

// Shows the message and returns without throwing, so a loop that calls it goes on with its next
// object.
void pasteError(int number, const QString &description)
{
    Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(number) + QStringLiteral(" в пп. Form1.mnuPopPaste\r\n") +
                  description);
}

void pasteErrors(const QList<PanelClipboard::Failure> &failures)
{
    for (const PanelClipboard::Failure &f : failures)
        pasteError(f.number, f.description);
}

// The lists of copied objects the paste uses: this run's, or those another run of the shell
// left on the clipboard when this one has none.
PanelClipboard::CopiedObjects objectsToPaste()
{
    const PanelClipboard::CopiedObjects &own = PanelClipboard::copied();
    if (!own.isEmpty())
        return own;
    // The clipboard may have no data object, hence the null test. Data that cannot be decoded
    // counts as no objects, and the paste then goes on with the files alone.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (mime && mime->hasFormat(PanelClipboard::objectsMimeType()))
        if (const auto o = PanelClipboard::decode(mime->data(PanelClipboard::objectsMimeType())))
            return *o;
    return {};
}

} // namespace

ShellClipboard::ShellClipboard(ShellPanels &panels) : m_panels(panels) {}

// ---- Copy ------------------------------------------------------------------------------------

void ShellClipboard::mnuPopCopy_click()
{
    Form1 &form = m_panels.form();
    const int n = form.Ind_listview;
    Forms::ListView *lv = m_panels.list(n);
    // Panel number 0 stands for no active panel.
    if (n == 0 || !lv) {
        Boxes::MsgBox(QStringLiteral("Выберите объект для копирования!"));
        return;
    }
    const PanelState &ps = m_panels.panel[size_t(n)];
    // A panel showing an FTP site, a cache or an archive ends the copy silently, and the clipboard
    // keeps its earlier contents.
    if (ps.ftpShown || ps.ieCache || m_panels.GetArcFlag(n) != 0)
        return;
    try {
        QList<PanelClipboard::Row> selected;
        for (Forms::ListItem *item : lv->ListItems())
            if (item->Selected())
                selected << PanelRows::rowOf(lv, item);
        const PanelFileOp::Place place{m_panels.Get_Path(n), ps.altFolders.value_or(QStringList())};
        const PanelClipboard::Copy c =
            PanelClipboard::collect(n, selected, place, m_panels.state().DirPath, ShellNames::panelTable(n), m_panels.Works);
        // The held lists are replaced even when this selection gave no objects; otherwise a later
        // paste would add the works or plans of an earlier copy to the new files.
        PanelClipboard::copied() = c.objects;
        // The file list with the cut mark "copy", and the copied objects beside it.
        Forms::DataObject data;
        data.Files() = c.files;
        if (!c.files.isEmpty())
            data.SetData({}, Forms::vbCFFiles);
        QMimeData *mime = data.toMimeData(false);
        if (!c.objects.isEmpty())
            mime->setData(PanelClipboard::objectsMimeType(), PanelClipboard::encode(c.objects));
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The clipboard takes ownership of mime here, so it must be complete before this call and
        // must not be deleted afterwards.
        clipboard->setMimeData(mime);
        // setMimeData returns no result, so the file list is read back to learn whether it
        // arrived. Without files there is nothing to verify and the copy counts as stored.
        const bool stored = c.files.isEmpty() || !Forms::FileClipboard::GetFiles().isEmpty();
        if (!stored)
            Boxes::MsgBox(QStringLiteral("При копировании в буфер произошла ошибка"));
        // Paste is enabled when files really reached the clipboard or a work was copied. An index
        // of 0 means the menu has no such item.
        if (m_panels.popMenu2() && ((stored && !c.files.isEmpty()) || c.workCopied))
            if (const int i = m_panels.popMenu2()->IndexForKey(QStringLiteral("mnuPopPaste")))
                m_panels.popMenu2()->setEnabled(i, true);
    } catch (const Vb::VbError &e) {
        // An error while the rows are being collected arrives here before the held lists or the
        // clipboard have been changed.
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле Form1.mnuPopCopy_click\r\n") + QString::number(e.number()) +
                          QStringLiteral("  ") + e.description(),
                      Boxes::vbCritical);
    }
}

// ---- Paste -----------------------------------------------------------------------------------

void ShellClipboard::mnuPopPaste()
{
    Form1 &form = m_panels.form();
    const int n = form.Ind_listview;
    ShellState &st = m_panels.state();
    // The range is tested first because n indexes the panel array further down.
    if (n < 1 || n > 4 || !m_panels.list(n)) {
        Boxes::MsgBox(QStringLiteral("Выберите окно для вставки!"));
        return;
    }
    QString target;
    // Panel 1 takes the path from the state and panel 3 makes its folder on demand; panels 2 and 4
    // use their path as it stands, without a check here that the folder exists.
    switch (n) {
    case 1:
        target = st.Path1;
        if (target.isEmpty())
            return;
        break;
    case 3:
        target = m_panels.Get_Path(3);
        // Leaving here keeps mkpath below from creating a folder while no DirPath is set.
        if (st.DirPath.isEmpty())
            return;
        if (!isDir(target)) {
            // mkpath also creates missing parent folders. The hidden mark is set here only on a
            // folder that was not there before.
            QDir().mkpath(WinPath::toNative(target));
            Files::SetAttr(target, Files::vbHidden);
        }
        break;
    default:
        target = m_panels.Get_Path(n);
        break;
    }
    PanelState &ps = m_panels.panel[size_t(n)];
    if (ps.ieCache || m_panels.GetArcFlag(n) != 0)
        return;
    // Files pasted into an FTP site go up to its folder.
    if (ps.ftpShown) {
        const QStringList files = Forms::FileClipboard::GetFiles();
        // Only files go up to a site; the shell's own objects are not pasted there. Without a
        // source or files nothing happens.
        if (PanelSource *site = m_panels.sourceOf(n); site && !files.isEmpty())
            site->copyIn(n, files);
        return;
    }
    form.setMousePointer(11);
    // The destructor restores the mouse pointer on every way out, including the early return after
    // a refused file list.
    struct Pointer {
        Form1 &form;
        ~Pointer() { form.setMousePointer(0); }
    } pointer{form};

    // The copied objects of the shell.
    const PanelClipboard::CopiedObjects objects = objectsToPaste();
    if (n == 1 && !objects.CopiedWorks.isEmpty()) {
        try {
            // A failure here is reported and the rest of the paste still runs.
            Works::WorksAppend(target, objects.CopiedWorks);
        } catch (const Vb::VbError &e) {
            pasteError(e.number(), e.description());
        }
    }
    // The remaining objects go in only where panel 1 stands in the project folder itself. With
    // DirPath C:\P and Path1 C:\P\Sub, for example, just the works and the files are pasted.
    const bool projectCase = n == 1 && st.Path1 == st.DirPath;
    if (projectCase) {
        cQuenta &q = cQuenta::instance();
        // Each copy takes the first free name at its turn: a copy that failed leaves its name
        // to the next.
#if defined(TOVREL_HAS_PLANS)
        for (const PanelClipboard::CopiedPlan &p : objects.CopiedPlans) {
            qint32 planStart = 0;
            const QString from = q.PathAndSlash(p.Folder) + p.FileName;
            const QString to = q.PathAndSlash(target) + SubPrj::FreePlanFileName(target, planStart);
            // QFile::copy does not overwrite: it returns false when the target exists or cannot be
            // written, and the loop goes on after the message.
            if (!QFile::copy(WinPath::toNative(from), WinPath::toNative(to)))
                pasteError(53, QStringLiteral("Файл ") + from + QStringLiteral(" не скопирован"));
        }
#endif
#if defined(TOVREL_HAS_PACKAGES)
        for (const PanelClipboard::CopiedPackage &p : objects.CopiedPackages) {
            int packageStart = 0;
            // The source name is built from the package's number: a Number of 7 gives
            // package7.dat. The copy may get another number in the target folder.
            const QString from = q.PathAndSlash(p.Folder) + QStringLiteral("package") + p.Number + QStringLiteral(".dat");
            const QString to = q.PathAndSlash(target) + Pkg::FreePackageFileName(target, packageStart);
            if (!QFile::copy(WinPath::toNative(from), WinPath::toNative(to)))
                pasteError(53, QStringLiteral("Файл ") + from + QStringLiteral(" не скопирован"));
        }
#endif
        const QString key = m_panels.GetrProject(st.DirPath);
        pasteErrors(PanelClipboard::pasteAddressBookLinks(form.appPath(), objects.CopiedABObjects, key, m_panels.IsInsArcPrj()));
        pasteErrors(PanelClipboard::pasteMailObjects(form.appPath(), objects.CopiedMailObjects, key, m_panels.IsInsArcPrj(),
                                                     m_panels.panel[1].packNumber));
    }

    // The clipboard's file list.
    const bool hadFiles = Forms::FileClipboard::HasFiles();
    // After a refusal the name tables are not saved and the panel is not listed again.
    if (hadFiles && !PasteClipboardFiles(n, target))
        return;
    // Table 0 belongs to the panel's main folder and 1 and up to its additional folders, so two
    // additional folders give 0, 1 and 2. The additional ones are saved only when a file list was
    // pasted, the step that can set names under their numbers.
    m_panels.nnSavePanelTable(n, 0);
    if (hadFiles)
        for (int k = 1; k <= ShellHelpers::CollectionCount(ps.altFolders); ++k)
            m_panels.nnSavePanelTable(n, k);
    // A view window on a pack's letters lists the pack again, with the letters put into it; the
    // Quick Launch panel is listed only when its folder is there.
    if (n == 1 && ps.packNumber > 0)
        m_panels.NavigateInsMailPack(1);
    else if (n != 2 || Fso::FolderExists(target))
        m_panels.SelectNavigate(n);
    if (n == 1 || n == 4)
        m_panels.AntiThreeDots(n);
    if (Forms::ListView *lv = m_panels.list(n))
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
}

// Works from a plan that pairs each source with its target. Only a refused plan gives false;
// single files that failed or went missing are reported and the result is still true.
bool ShellClipboard::PasteClipboardFiles(int n, const QString &target)
{
    Form1 &form = m_panels.form();
    // The files are copied, also when another program marked them cut.
    const QStringList files = Forms::FileClipboard::GetFiles();
    PanelState &ps = m_panels.panel[size_t(n)];
    const PanelClipboard::PastePlan plan = PanelClipboard::planPaste(files, target, ps.altFolders.value_or(QStringList()));
    if (plan.refused) {
        // The refused list is removed from the clipboard, so the next paste does not meet it
        // again.
        QGuiApplication::clipboard()->clear();
        Boxes::MsgBox(plan.message, plan.style);
        return false;
    }
    // The display names go along with their objects, read before anything is copied.
    QList<std::optional<PanelDrop::Carried>> names;
    // One entry is added for each source, even when it has no display name, so names, sources and
    // targets share the same index in the last loop.
    for (const QString &s : plan.sources)
        names << PanelDrop::displayNameOf(s);

    FileOperation::Result result;
    QStringList gone;  // paths that went away since the plan was made
    if (!plan.sources.isEmpty()) {
        // Both lists begin with an empty element, so the paths start at index 1 and source and
        // target stay paired by position.
        QStringList sources{QString()}, targets{QString()};
        sources << plan.sources;
        targets << plan.targets;
        QString fromList, toList;
        ShellHelpers::Concat(sources, targets, fromList, toList, &gone);
        // FOF_MULTIDESTFILES gives each source its own target path instead of one common folder.
        FileOperation fo(FileOperation::FO_COPY, FileOperation::splitList(fromList), FileOperation::splitList(toList),
                         FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_ALLOWUNDO |
                             FileOperation::FOF_NOCONFIRMMKDIR);
        result = m_panels.fileOps().run(fo);
    }
    // The plan itself stays unchanged, as its indexes are still needed below; the copy gathers
    // both kinds of missing path for a single message.
    PanelClipboard::PastePlan reported = plan;
    reported.missing << gone;
    if (const QString left = PanelClipboard::leftOutMessage(reported); !left.isEmpty())
        Boxes::MsgBox(left, Boxes::vbExclamation);

    // The database links follow the folders the engine really copied.
    for (const PanelClipboard::LinkCopy &link : PanelClipboard::linkCopies(plan, result, m_panels.state().prj, m_panels.state().ArcPrj))
        pasteErrors(PanelClipboard::copyFolderLinks(form.appPath(), link, false));

    // Display names under the destination's path number, for what arrived.
    for (int i = 0; i < plan.sources.size(); ++i) {
        // A folder counts as arrived even when only part of its contents was copied, while a file
        // must have been taken whole. Either must also exist at its target before its name is
        // entered.
        const bool taken = PanelClipboard::takenWhole(plan.sources.at(i), result) || isDir(plan.targets.at(i));
        const std::optional<PanelDrop::Carried> &c = names.at(i);
        if (!c || !taken || !QFileInfo::exists(WinPath::toNative(plan.targets.at(i))))
            continue;
        m_panels.nnSetNames(n, plan.pathNumber, c->winName, c->winExtension, c->newName, c->newExtension, c->iconType);
    }
    // The comparison ignores letter case, so a folder named Cache is hidden too, also one that
    // existed before the paste.
    if (n == 3 && isDir(target) && cQuenta::instance().FileTitle(target).toLower() == QLatin1String("cache"))
        Files::SetAttr(target, Files::vbHidden);
    return true;
}
