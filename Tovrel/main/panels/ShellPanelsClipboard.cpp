// The clipboard's objects and file lists, special folders in the panels, the folder chosen for
// the right panel and the context items that forward to the panels' own handlers.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/PanelSource.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/archives/PanelArchives.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/PanelDrop.h"
#include "Tovrel/panels/PanelSpecial.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"

#if defined(TOVREL_HAS_BROWSER)
#include "Tovrel/dialogs/modLAN.h"
#endif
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

using PanelRows::numberOf;

bool isDir(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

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

void moduleError(const QString &where, const Vb::VbError &e)
{
    Boxes::MsgBox(QStringLiteral("Ошибка в модуле ") + where + QStringLiteral("\r\n") + QString::number(e.number()) +
                      QStringLiteral("  ") + e.description(),
                  Boxes::vbCritical);
}

// Runs the steps of a command one by one: a VB error a step raises is reported as an error of
// the named procedure, and the next step still runs.
auto reportingAs(const QString &procedure)
{
    return [procedure](auto &&step) {
        try {
            step();
        } catch (const Vb::VbError &e) {
            if (e.number() > 0)
                moduleError(procedure, e);
        }
    };
}

// The place the folder picker gave, split at an archive file in its path.
PanelSpecial::Chosen chosenPlace(const QString &picked)
{
    return PanelSpecial::choose(picked, [](const QString &file) {
        return PanelRows::isArchiveExtension(QFileInfo(WinPath::toNative(file)).suffix());
    });
}

// The lists of copied objects the paste uses: this run's, or those another run of the shell
// left on the clipboard when this one has none.
PanelClipboard::CopiedObjects objectsToPaste()
{
    const PanelClipboard::CopiedObjects &own = PanelClipboard::copied();
    if (!own.isEmpty())
        return own;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (mime && mime->hasFormat(PanelClipboard::objectsMimeType()))
        if (const auto o = PanelClipboard::decode(mime->data(PanelClipboard::objectsMimeType())))
            return *o;
    return {};
}

} // namespace

void ShellPanels::connectClipboard()
{
    PopMenu2Commands.insert(QStringLiteral("mnuPopCopy"), [this] { mnuPopCopy_click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopPaste"), [this] { mnuPopPaste(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopOpenInWebBrowser"), [this] { mnuPopOpenInWebBrowser_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopFoldView"), [this] { mnuPopFoldView_Click(); });
    MenuCommands.insert(QStringLiteral("mnuFoldView"), [this] {
        try {
            mnuPopFoldView_Click();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле Form1.mnuFoldView_click \r\n") + QString::number(e.number()) +
                              QStringLiteral("  ") + e.description(),
                          Boxes::vbCritical);
        }
    });
    for (const PanelSpecial::Item &item : PanelSpecial::items()) {
        const QString menu = item.menu;
        MenuCommands.insert(menu, [this, menu] { ShowSpecialFolder(menu); });
    }
    MenuCommands.insert(QStringLiteral("mnuRightOpenFold"), [this] { mnuRightOpenFold_Click(); });
    MenuCommands.insert(QStringLiteral("mnuLeftOpenFolder"), [this] { mnuLeftOpenFolder_Click(); });
}

// ---- Copy ------------------------------------------------------------------------------------

void ShellPanels::mnuPopCopy_click()
{
    const int n = m_form.Ind_listview;
    Forms::ListView *lv = list(n);
    if (n == 0 || !lv) {
        Boxes::MsgBox(QStringLiteral("Выберите объект для копирования!"));
        return;
    }
    const PanelState &ps = panel[size_t(n)];
    if (ps.ftpShown || ps.ieCache || GetArcFlag(n) != 0)
        return;
    try {
        QList<PanelClipboard::Row> selected;
        for (Forms::ListItem *item : lv->ListItems())
            if (item->Selected())
                selected << PanelRows::rowOf(lv, item);
        const PanelFileOp::Place place{Get_Path(n), ps.altFolders.value_or(QStringList())};
        const PanelClipboard::Copy c =
            PanelClipboard::collect(n, selected, place, state().DirPath, ShellNames::panelTable(n), Works);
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
        clipboard->setMimeData(mime);
        const bool stored = c.files.isEmpty() || !Forms::FileClipboard::GetFiles().isEmpty();
        if (!stored)
            Boxes::MsgBox(QStringLiteral("При копировании в буфер произошла ошибка"));
        if (PopMenu2 && ((stored && !c.files.isEmpty()) || c.workCopied))
            if (const int i = PopMenu2->IndexForKey(QStringLiteral("mnuPopPaste")))
                PopMenu2->setEnabled(i, true);
    } catch (const Vb::VbError &e) {
        moduleError(QStringLiteral("Form1.mnuPopCopy_click"), e);
    }
}

// ---- Paste -----------------------------------------------------------------------------------

void ShellPanels::mnuPopPaste()
{
    const int n = m_form.Ind_listview;
    ShellState &st = state();
    if (n < 1 || n > 4 || !list(n)) {
        Boxes::MsgBox(QStringLiteral("Выберите окно для вставки!"));
        return;
    }
    QString target;
    switch (n) {
    case 1:
        target = st.Path1;
        if (target.isEmpty())
            return;
        break;
    case 3:
        target = Get_Path(3);
        if (st.DirPath.isEmpty())
            return;
        if (!isDir(target)) {
            QDir().mkpath(WinPath::toNative(target));
            Files::SetAttr(target, Files::vbHidden);
        }
        break;
    default:
        target = Get_Path(n);
        break;
    }
    PanelState &ps = panel[size_t(n)];
    if (ps.ieCache || GetArcFlag(n) != 0)
        return;
    // Files pasted into an FTP site go up to its folder.
    if (ps.ftpShown) {
        const QStringList files = Forms::FileClipboard::GetFiles();
        if (PanelSource *site = sourceOf(n); site && !files.isEmpty())
            site->copyIn(n, files);
        return;
    }
    m_form.setMousePointer(11);
    struct Pointer {
        Form1 &form;
        ~Pointer() { form.setMousePointer(0); }
    } pointer{m_form};

    // The copied objects of the shell.
    const PanelClipboard::CopiedObjects objects = objectsToPaste();
    if (n == 1 && !objects.CopiedWorks.isEmpty()) {
        try {
            Works::WorksAppend(target, objects.CopiedWorks);
        } catch (const Vb::VbError &e) {
            pasteError(e.number(), e.description());
        }
    }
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
            if (!QFile::copy(WinPath::toNative(from), WinPath::toNative(to)))
                pasteError(53, QStringLiteral("Файл ") + from + QStringLiteral(" не скопирован"));
        }
#endif
#if defined(TOVREL_HAS_PACKAGES)
        for (const PanelClipboard::CopiedPackage &p : objects.CopiedPackages) {
            int packageStart = 0;
            const QString from = q.PathAndSlash(p.Folder) + QStringLiteral("package") + p.Number + QStringLiteral(".dat");
            const QString to = q.PathAndSlash(target) + Pkg::FreePackageFileName(target, packageStart);
            if (!QFile::copy(WinPath::toNative(from), WinPath::toNative(to)))
                pasteError(53, QStringLiteral("Файл ") + from + QStringLiteral(" не скопирован"));
        }
#endif
        const QString key = GetrProject(st.DirPath);
        pasteErrors(PanelClipboard::pasteAddressBookLinks(m_form.appPath(), objects.CopiedABObjects, key, IsInsArcPrj()));
        pasteErrors(PanelClipboard::pasteMailObjects(m_form.appPath(), objects.CopiedMailObjects, key, IsInsArcPrj(),
                                                     panel[1].packNumber));
    }

    // The clipboard's file list.
    const bool hadFiles = Forms::FileClipboard::HasFiles();
    if (hadFiles && !PasteClipboardFiles(n, target))
        return;
    nnSavePanelTable(n, 0);
    if (hadFiles)
        for (int k = 1; k <= ShellHelpers::CollectionCount(ps.altFolders); ++k)
            nnSavePanelTable(n, k);
    // A view window on a pack's letters lists the pack again, with the letters put into it; the
    // Quick Launch panel is listed only when its folder is there.
    if (n == 1 && ps.packNumber > 0)
        NavigateInsMailPack(1);
    else if (n != 2 || Fso::FolderExists(target))
        SelectNavigate(n);
    if (n == 1 || n == 4)
        AntiThreeDots(n);
    if (Forms::ListView *lv = list(n))
        Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
}

bool ShellPanels::PasteClipboardFiles(int n, const QString &target)
{
    // The files are copied, also when another program marked them cut.
    const QStringList files = Forms::FileClipboard::GetFiles();
    PanelState &ps = panel[size_t(n)];
    const PanelClipboard::PastePlan plan = PanelClipboard::planPaste(files, target, ps.altFolders.value_or(QStringList()));
    if (plan.refused) {
        QGuiApplication::clipboard()->clear();
        Boxes::MsgBox(plan.message, plan.style);
        return false;
    }
    // The display names go along with their objects, read before anything is copied.
    QList<std::optional<PanelDrop::Carried>> names;
    for (const QString &s : plan.sources)
        names << PanelDrop::displayNameOf(s);

    FileOperation::Result result;
    QStringList gone;  // paths that went away since the plan was made
    if (!plan.sources.isEmpty()) {
        QStringList sources{QString()}, targets{QString()};
        sources << plan.sources;
        targets << plan.targets;
        QString fromList, toList;
        ShellHelpers::Concat(sources, targets, fromList, toList, &gone);
        FileOperation fo(FileOperation::FO_COPY, FileOperation::splitList(fromList), FileOperation::splitList(toList),
                         FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_ALLOWUNDO |
                             FileOperation::FOF_NOCONFIRMMKDIR);
        result = runPanelOperation(fo, QStringList());
    }
    PanelClipboard::PastePlan reported = plan;
    reported.missing << gone;
    if (const QString left = PanelClipboard::leftOutMessage(reported); !left.isEmpty())
        Boxes::MsgBox(left, Boxes::vbExclamation);

    // The database links follow the folders the engine really copied.
    for (const PanelClipboard::LinkCopy &link : PanelClipboard::linkCopies(plan, result, state().prj, state().ArcPrj))
        pasteErrors(PanelClipboard::copyFolderLinks(m_form.appPath(), link, false));

    // Display names under the destination's path number, for what arrived.
    for (int i = 0; i < plan.sources.size(); ++i) {
        const bool taken = PanelClipboard::takenWhole(plan.sources.at(i), result) || isDir(plan.targets.at(i));
        const std::optional<PanelDrop::Carried> &c = names.at(i);
        if (!c || !taken || !QFileInfo::exists(WinPath::toNative(plan.targets.at(i))))
            continue;
        nnSetNames(n, plan.pathNumber, c->winName, c->winExtension, c->newName, c->newExtension, c->iconType);
    }
    if (n == 3 && isDir(target) && cQuenta::instance().FileTitle(target).toLower() == QLatin1String("cache"))
        Files::SetAttr(target, Files::vbHidden);
    return true;
}

// ---- Special folders, the chosen folder ----------------------------------------------------------

void ShellPanels::ShowSpecialFolder(const QString &menu)
{
    const PanelSpecial::Item *item = PanelSpecial::itemOf(menu);
    if (!item)
        return;
    ShellState &st = state();
    const PanelSpecial::Folders f = PanelSpecial::foldersOf(*item, PanelSpecial::registryValue);
    Lvwscroll &lvs = Lvwscroll::instance();
    if (item->panel == 1) {
        PanelState &ps = panel[1];
        ps.altPath.clear();
        ps.altFolders = f.alt;
        st.Root_dir = f.folder;
        st.Par_dir = st.DirPath;
        st.Path1 = f.folder;
        st.WN = QStringLiteral("-1");
        PanelSpecial::resetFilter(ps.filter);
        st.Template = QStringLiteral("*.*");
        if (m_form.Ind_listview != 4)
            Toolbar2_init(1);
        // An FTP site or the cache view of the panel is left; the folder is listed in its place.
        leaveSource(1);
        Navigate(st.Path1, QStringLiteral("*.*"), 1, 0, ps.altPath, ps.altFolders);
        lvs.SetMaxColWidth(list(1));
        lvs.FindListitem(list(1), QStringLiteral("DirUp"), QStringLiteral(".."));
        ps.rootStatusText = ps.statusText = item->title;
        SetStatusText(QStringLiteral("Status"), item->title);
        return;
    }
    PanelState &ps = panel[4];
    if (item->quickLaunch && !isDir(f.folder))
        return;
    if (!item->quickLaunch)
        ps.altPath.clear();
    ps.altFolders = f.alt;
    setWorksCloseEnabled(true);
    m_form.Chk_work = true;
    st.Path4 = f.folder;
    st.Root_dir4 = f.folder;
    st.Par_dir4 = st.DirPath;
    if (!item->quickLaunch) {
        st.Template4 = QStringLiteral("*.*");
        PanelSpecial::resetFilter(ps.filter);
    } else {
        // Quick Launch keeps the panel's template: files and folders shown, hidden ones not.
        ps.filter.ShowFiles = true;
        ps.filter.ShowFolders = true;
        ps.filter.ShowHidden = false;
    }
    if (m_form.Ind_listview == 4)
        Toolbar2_init(4);
    m_form.Frame2()->setCaption(item->title);
    st.WN4 = QStringLiteral("-1");
    // An FTP site, the cache view or an archive of the panel is left first; leaving the cache
    // view lists the panel's own place with its template, as the cache view does.
    const bool fromCache = leaveSource(4);
    Forms::Menu *viewWork = m_form.Menus(QStringLiteral("mnuViewWork"));
    bool leftCacheView = false;
    if (viewWork && !viewWork->Checked()) {
        m_form.wFlag = true;
        mnuViewWork_Click();
        m_form.wFlag = false;
    } else if (fromCache) {
        SelectNavigate(4);
        leftCacheView = true;
    } else {
        Navigate(st.Path4, QStringLiteral("*.*"), 4, 0, item->quickLaunch ? QString() : ps.altPath,
                 item->quickLaunch ? ShellHelpers::PathCollection(QStringList()) : ps.altFolders);
    }
    // Leaving the cache view names the folder it lists in the frame; the status keeps the title.
    m_form.Frame2()->setCaption(leftCacheView ? st.Path4 : item->title);
    untickWorksMenu();
    m_form.Form_Resize();
    ps.statusText = ps.rootStatusText = item->title;
    ListView1_Click(m_form.Ind_listview);
    lvs.SetMaxColWidth(list(4));
    lvs.FindListitem(list(4), QStringLiteral("DirUp"), QStringLiteral(".."));
}

void ShellPanels::mnuRightOpenFold_Click()
{
    ShellState &st = state();
    PanelState &ps = panel[4];
    Lvwscroll &lvs = Lvwscroll::instance();
    const auto trapped = reportingAs(QStringLiteral("Form1.mnuRightOpenFolder "));
    QString title = QStringLiteral("Выберите папку для просмотра в Правой панели");
    panelFiltr chosenFilter = ps.filter;
    const QString picked = BrowseForFolder(0, title, 0, QString(), 4, true, &chosenFilter);
    if (!picked.isEmpty()) {
        const PanelSpecial::Chosen chosen = chosenPlace(picked);
#if defined(TOVREL_HAS_BROWSER)
        // The network connection of the previous root goes without a question.
        if (st.Root_dir4.startsWith(QLatin1String("\\\\")))
            trapped([&] { modLAN::Disconnect(st.Root_dir4, false); });
#endif
        if (chosen.folder.isEmpty()) {
            Boxes::MsgBox(QStringLiteral("Путь \r\n") + picked + QStringLiteral("\r\nне найден!"), Boxes::vbCritical);
        } else {
            ps.filter = chosenFilter;
            trapped([&] {
                st.Path4 = chosen.folder;
                st.Root_dir4 = chosen.folder;
                st.Par_dir4 = st.DirPath;
            });
            trapped([&] {
                setWorksCloseEnabled(true);
                m_form.Chk_work = true;
                st.Template4 = ps.filter.Template.isEmpty() ? QStringLiteral("*.*") : ps.filter.Template;
                ps.altPath.clear();
                ps.altFolders = QStringList();
                m_form.Frame2()->setCaption(st.Path4);
                st.WN4 = QStringLiteral("-1");
            });
            trapped([&] {
                // The FTP site's session ends (QUIT) and the cache view or an archive is left
                // before the chosen folder is listed; leaving the cache view lists it with the
                // chosen template, as the cache view does.
                const bool fromCache = leaveSource(4);
                Forms::Menu *viewWork = m_form.Menus(QStringLiteral("mnuViewWork"));
                if (viewWork && !viewWork->Checked()) {
                    m_form.wFlag = true;
                    mnuViewWork_Click();
                    m_form.wFlag = false;
                } else if (fromCache) {
                    SelectNavigate(4);
                } else {
                    Navigate(st.Path4, st.Template4, 4, 0, QString(), ShellHelpers::PathCollection(QStringList()));
                }
            });
            untickWorksMenu();
            // Showing the hidden panel may have titled its frame otherwise.
            m_form.Frame2()->setCaption(st.Path4);
            ps.statusText = ps.rootStatusText = st.Path4;
            if (!chosen.archiveFile.isEmpty())
                trapped([&] {
                    PanelArchives &a = archives();
                    if (a.OpenArchiveFile(4, chosen.archiveFile, PanelSpecial::archiveTitle(chosen.archiveFile), chosen.inner)) {
                        ps.arcMode = true;
                        m_arcPlace[4] = chosen.archiveFile;
                    }
                });
        }
    }
    if (Forms::ListView *lv = list(4)) {
        lvs.SetMaxColWidth(lv);
        lvs.FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
    }
}

void ShellPanels::mnuLeftOpenFolder_Click()
{
    ShellState &st = state();
    PanelState &ps = panel[1];
    Lvwscroll &lvs = Lvwscroll::instance();
    const auto trapped = reportingAs(QStringLiteral("Form1.mnuLeftOpenFolder "));
    QString title = QStringLiteral("Выберите папку для просмотра в Окне Просмотра");
    panelFiltr chosenFilter = ps.filter;
    const QString picked = BrowseForFolder(0, title, 0, QString(), 1, true, &chosenFilter);
    if (picked.isEmpty())
        return;
#if defined(TOVREL_HAS_BROWSER)
    if (st.Root_dir.startsWith(QLatin1String("\\\\")))
        trapped([&] { modLAN::Disconnect(st.Root_dir, false); });
#endif
    const PanelSpecial::Chosen chosen = chosenPlace(picked);
    if (chosen.folder.isEmpty()) {
        Boxes::MsgBox(QStringLiteral("Путь \r\n") + picked + QStringLiteral("\r\nне найден!"), Boxes::vbCritical);
        return;
    }
    ps.filter = chosenFilter;
    Forms::ListView *lv = list(1);
    auto selectDotDot = [&] {
        if (lv) {
            lvs.SetMaxColWidth(lv);
            lvs.FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
        }
    };
    trapped([&] {
        st.Path1 = chosen.folder;
        st.Par_dir = st.DirPath;
        st.Root_dir = chosen.folder;
        if (st.Root_dir.size() == 3 && st.Root_dir.endsWith(u'\\'))
            st.Root_dir.chop(1);
        ps.altPath.clear();
        ps.altFolders = QStringList();
        st.WN = QStringLiteral("-1");
        // The FTP site's session ends (QUIT) and the cache view or an archive is left first.
        leaveSource(1);
        st.Template = ps.filter.Template.isEmpty() ? QStringLiteral("*.*") : ps.filter.Template;
        Navigate(st.Path1, st.Template, 1, 0, QString(), ShellHelpers::PathCollection(QStringList()));
    });
    selectDotDot();
    ps.statusText = ps.rootStatusText = chosen.folder;
    SetStatusText(QStringLiteral("Status"), ps.statusText);
    if (!chosen.archiveFile.isEmpty())
        trapped([&] {
            PanelArchives &a = archives();
            if (a.OpenArchiveFile(1, chosen.archiveFile, PanelSpecial::archiveTitle(chosen.archiveFile), chosen.inner)) {
                ps.arcMode = true;
                m_arcPlace[1] = chosen.archiveFile;
            }
            selectDotDot();
        });
}

// ---- Folder view settings and the forwarding context items ----------------------------------------

void ShellPanels::mnuPopFoldView_Click()
{
    const int n = m_form.Ind_listview;
    if (n == 0) {
        Boxes::MsgBox(QStringLiteral("Выберите папку для просмотра свойств!"));
        return;
    }
    const QString folder = Get_Path2(n);
    const PanelState &ps = panel[size_t(n)];
    if (ps.ieCache || GetArcFlag(n) != 0 || ps.ftpShown)
        return;
    if (n != 3 && !isDir(folder))
        return;
    FolderView();
}

void ShellPanels::mnuPopOpenInWebBrowser_Click()
{
    int key = 13, shift = 4;
    ListView1_KeyDown(m_form.Ind_listview, key, shift);
}
