/*
 * Moves the shell's settings between Tovrel.ini and a ShellState. At start-up EnsureSettings
 * loops: it reads the file through GetOptions, and while the file or its projects root is missing
 * it has New_ini write defaults and opens the settings dialog, then reads again. GetOptions takes
 * the common settings from the cOptions model, while ReadLayout reads the panel keys straight from
 * the file. Save_ini sends both groups back as one batch, so a key added to a reader needs its
 * counterpart there. Errors are caught one step at a time, so one bad value does not stop the
 * rest.
 */
#include "Tovrel/services/ShellSettings.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cOptions.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace ShellSettings {

namespace {

const QString kPath = QStringLiteral("Path");
const QString kView = QStringLiteral("View");
const QString kWeb = QStringLiteral("Web");
const QString kService = QStringLiteral("Service");
// Indexed by panel number, which starts at 1; entry 0 is null and must not be turned into a
// section name. ReadLayout and Save_ini both look sections up here, so the order has to match the
// indexes of ShellState::panels.
const char *const kPanelSections[5] = {nullptr, "MainWindow", "QuickStWindow", "CacheWindow", "RightWindow"};

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
// Fifteen digits, or the shortest text that reads back as the same number when they do not.
QString num(double v)
{
    // 3000 gives "3000" and 0.1 gives "0.1", since both read back unchanged. One third gives
    // "0.333333333333333", which reads back as a different double, so the shortest exact form with
    // sixteen digits is written instead.
    const QString text = QString::number(v, 'g', 15);
    return text.toDouble() == v ? text : QString::number(v, 'g', QLocale::FloatingPointShortest);
}

bool folderExists(const QString &winPath)
{
    // An empty path counts as no folder. That is how an unset projects root keeps EnsureSettings
    // in its loop.
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

void makeFolder(const QString &winPath)
{
    // mkpath creates the missing parents too and accepts a folder that already exists, so callers
    // need no test beforehand. An empty path is skipped.
    if (!winPath.isEmpty())
        QDir().mkpath(WinPath::toNative(winPath));
}

void write(const QString &section, const QString &key, const QString &value)
{
    QuentaSettings::IniWrite(section, key, value);
}

} // namespace

QString IniPath()
{
    // Worked out anew on each call from the current settings folder, so nothing here holds on to
    // an old path.
    return cQuenta::instance().PathAndSlash(cQuenta::instance().GetIniPath()) + QStringLiteral("Tovrel.ini");
}

QString ReadKey(const QString &section, const QString &key, const QString &defaultValue, int buffer)
{
    // Goes to the file itself and not through cOptions, for the layout keys that GetOptions does
    // not copy.
    return Profile::GetPrivateProfileString(section, key, defaultValue, buffer, IniPath());
}

void GetOptions(ShellState &state, bool isIE3)
{
    cOptions copt;
    // Runs one group of reads and turns a VbError into a message box. Within a group the fields
    // after the failing read keep their former values: if HistoryLen fails, fullscr and auto_s are
    // already new while NumPrj and both flags below it stay old. The next group still runs.
    auto step = [](const char *context, const std::function<void()> &f) {
        try {
            f();
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QString::fromLatin1(context), e.description());
        }
    };
    const char *ctx = "Form1.GetOptions";
    // The old roots have to be kept before the steps below overwrite them. Each call shifts them
    // again, so after two calls they hold what the first one read, even if nothing changed.
    state.prevPrj = state.prj;
    state.prevArcPrj = state.ArcPrj;
    state.prevAppList = state.AppList;
    step(ctx, [&] {
        state.prj = copt.Path().ProjectsRoot();
    });
    step(ctx, [&] {
        state.ArcPrj = copt.Path().ArchiveProjectsRoot();
    });
    step(ctx, [&] {
        state.AppList = copt.Path().Applications();
    });
    step(ctx, [&] {
        state.webViewFlag = int(copt.WebOptions().BrowserType());
        state.SaveHTMLPath = copt.WebOptions().WebArcPath();
        state.extWebPath = copt.WebOptions().OtherBrowserPath();
        state.extWebName = copt.WebOptions().OtherBrowserName();
    });
    step(ctx, [&] {
        state.fullscr = copt.MiscOptions().FullScreen() ? 1 : 0;
        state.auto_s = copt.MiscOptions().AutoSave() ? 1 : 0;
        const qint32 len = copt.MiscOptions().HistoryLen();
        // NumPrj is 16 bits wide, so the length is brought into 1..32767 before the cast: 0 and -5
        // give 1, and 40000 gives 32767.
        state.NumPrj = qint16(len > 0 ? std::min<qint32>(len, 32767) : 1);
        state.foldersizeFlag = copt.MiscOptions().CalculateFolderSize();
        state.IconExtractFlag = copt.MiscOptions().ExtractAllIcon();
    });
    step(ctx, [&] {
        // Both lists are emptied together and grow together, so index i means the same command in
        // each. Save_ini depends on that pairing.
        state.UserCommandList.clear();
        state.UserCommandTargets.clear();
        for (int n = 1;; ++n) {
            const cUserCommand uc = copt.UserCommands(n);
            QString caption = uc.Caption();
            const QString command = uc.Command();
            if (caption.isEmpty() && command.isEmpty())
                break;
            if (caption.isEmpty())
                caption = QStringLiteral("Команда без названия");
            state.UserCommandList.append({caption, command});
            state.UserCommandTargets.append(command);
        }
    });
    step(ctx, [&] {
        // For browser type 2, or when isIE3 is set, the flag is left as it was and not cleared;
        // Save_ini then writes that kept value back.
        if (!(int(copt.WebOptions().BrowserType()) == 2 || isIE3))
            state.ForceIECacheFlag = copt.WebOptions().WriteToIECacheForce();
    });
    step(ctx, [&] {
        state.ATXFlag = copt.MiscOptions().PowerSupplyUnitType() == PowerSupplyUnitTypes::ATX;
    });
    step(ctx, [&] {
        const qint32 L = copt.MiscOptions().HistoryLen();
        state.history.Resize(std::min<qint32>(L, 32767));
    });
    step(ctx, [&] {
        state.ToolbarStyle = copt.MiscOptions().ToolbarStyle();
    });
}

void Save_ini(const ShellState &state, int &busy)
{
    // Works on a copy because the other overload takes a changeable state. The copy carries the
    // Save_Arc_ini callback as well, so the archiver table is written on this path too.
    ShellState copy = state;
    Save_ini(copy, busy, false);
}

void Save_ini(ShellState &state, int &busy, bool rememberWritten)
{
    Q_UNUSED(rememberWritten);
    // Stays -1 until the last line, message boxes included, so a caller can tell that a save is
    // still running.
    busy = -1;
    // One write of the file for all keys.
    QuentaSettings::WriteBatch batch;
    // Each key on its own: a failing one is reported and the save goes on with the next; an
    // error numbered 0 or below ends the save.
    bool ended = false;
    // Once ended is set, each later step returns at once, which is why the long run of put calls
    // needs no checks between them. An error 75 on one key shows a box and the next key is
    // written; an error 0 shows nothing and silences everything after it.
    auto step = [&ended](const std::function<void()> &run) {
        if (ended)
            return;
        try {
            run();
        } catch (const Vb::VbError &e) {
            if (e.number() <= 0)
                ended = true;
            else
                Boxes::moduleError(QStringLiteral("Save_ini"), e.number(), e.description());
        }
    };
    auto put = [&step](const QString &section, const QString &key, const QString &value) {
        step([&] { write(section, key, value); });
    };
    put(kPath, QStringLiteral("Projects"), state.prj);
    put(kPath, QStringLiteral("ArcProjects"), state.ArcPrj);
    put(kPath, QStringLiteral("Applications"), state.AppList);
    put(kPath, QStringLiteral("CurrentProject"), state.DirPath);
    put(kPath, QStringLiteral("Work"), state.Path4);
    put(kPath, QStringLiteral("WorkCaption"), state.WorkCaption);
    put(kPath, QStringLiteral("Path1"), state.Path1);
    put(kPath, QStringLiteral("Template"), state.Template);
    put(kPath, QStringLiteral("Template4"), state.Template4);
    put(kPath, QStringLiteral("Root"), state.Root_dir);
    put(kPath, QStringLiteral("Root4"), state.Root_dir4);
    put(kPath, QStringLiteral("Par_dir"), state.Par_dir);
    put(kPath, QStringLiteral("Par_dir4"), state.Par_dir4);
    put(kView, QStringLiteral("FullScreen"), QString::number(state.fullscr));
    put(kView, QStringLiteral("Auto_s"), QString::number(state.auto_s));
    put(kView, QStringLiteral("Num_prj"), QString::number(state.NumPrj));
    put(kView, QStringLiteral("Srv"), QString::number(state.View_Srv));
    put(kView, QStringLiteral("Instr"), flag(state.Instr));
    put(kView, QStringLiteral("App"), QString::number(state.View_App));
    put(kView, QStringLiteral("Work"), flag(state.ViewWork));
    put(kView, QStringLiteral("CalculateFolderSize"), flag(state.foldersizeFlag));
    put(kView, QStringLiteral("ExtractAllIcon"), flag(state.IconExtractFlag));
    put(kView, QStringLiteral("WorkNumber"), state.WN);
    put(kView, QStringLiteral("WorkNumber4"), state.WN4);
    put(kView, QStringLiteral("ToolbarStyle"), QString::number(state.ToolbarStyle));
    // Column widths belong to panels 1 and 4 only, the same pair ReadLayout reads them for.
    // Widths[0] goes to Width1 and Widths[3] to Width4.
    for (int panel : {1, 4, 3, 2}) {
        const QString section = QString::fromLatin1(kPanelSections[panel]);
        const PanelView &v = state.panels[panel];
        put(section, QStringLiteral("View"), QString::number(v.View));
        put(section, QStringLiteral("LargeIconOnly"), QString::number(v.LargeIconOnly));
        put(section, QStringLiteral("SortKey"), QString::number(v.SortKey));
        put(section, QStringLiteral("SortOrder"), QString::number(v.SortOrder));
        put(section, QStringLiteral("textBackground"), QString::number(v.TextBackground));
        if (panel == 1 || panel == 4)
            for (int c = 0; c < 4; ++c)
                put(section, QStringLiteral("Width%1").arg(c + 1), num(v.Widths[c]));
    }
    put(kWeb, QStringLiteral("browser"), QString::number(state.webViewFlag));
    put(kWeb, QStringLiteral("browserName"), state.extWebName);
    put(kWeb, QStringLiteral("browserPath"), state.extWebPath);
    put(kWeb, QStringLiteral("WEBArchive"), state.SaveHTMLPath);
    put(kWeb, QStringLiteral("WritetoIECacheForce"), flag(state.ForceIECacheFlag));
    put(kService, QStringLiteral("ATX"), flag(state.ATXFlag));
    // The user commands as the menu holds them (an empty caption as "Команда без названия"),
    // then the empty pair that ends the list.
    const int count = int(state.UserCommandList.size());
    for (int n = 1; n <= count; ++n) {
        const QString section = QStringLiteral("UserCommand%1").arg(n);
        put(section, QStringLiteral("Caption"), state.UserCommandList[n - 1].Caption);
        // The command text comes from UserCommandTargets, not from the entry's own Command. If
        // that list is shorter than the captions, the missing commands are written empty instead
        // of reading past its end.
        put(section, QStringLiteral("Command"),
            n <= state.UserCommandTargets.size() ? state.UserCommandTargets[n - 1] : QString());
    }
    // With two commands this is UserCommand3. GetOptions stops at this empty pair, so sections
    // with higher numbers left from a longer list are no longer read.
    const QString end = QStringLiteral("UserCommand%1").arg(count + 1);
    put(end, QStringLiteral("Caption"), QString());
    put(end, QStringLiteral("Command"), QString());
    // The archiver table last, in the same write of the file.
    step([&] {
        if (state.Save_Arc_ini)
            state.Save_Arc_ini();
    });
    if (!ended) {
        ended = false;
        // Commit comes before the attribute, since the file may not exist until then. They are
        // separate steps so that a commit failing with a positive error number is reported and the
        // file is still marked hidden.
        step([&] { batch.commit(); });
        step([] { Files::SetAttr(IniPath(), Files::vbHidden); });
    }
    busy = 0;
}

void New_ini(ShellState &state, const std::function<void(const QString &)> &notice)
{
    const QString text = QStringLiteral("Создаётся новый файл инициализации");
    if (notice)
        notice(text);
    else
        Boxes::MsgBox(text, Boxes::vbInformation);
    cQuenta &q = cQuenta::instance();
    const QString p = q.GetPrivatePath();
    state.prj = q.PathAndSlash(p) + QStringLiteral("Проекты");
    state.ArcPrj = q.PathAndSlash(p) + QStringLiteral("Архив законченных проектов");
    const QString app = QuentaSettings::appPath();
    // When the private folder is the program's own folder, Applications sits directly in it.
    // Otherwise, with a private folder C:\U, it becomes C:\U\Application Data\Tovrel\Applications.
    if (!WinPath::samePath(p, app)) {
        makeFolder(q.PathAndSlash(p) + QStringLiteral("Application Data\\Tovrel"));
        state.AppList = q.PathAndSlash(p) + QStringLiteral("Application Data\\Tovrel\\Applications");
    } else {
        state.AppList = q.PathAndSlash(app) + QStringLiteral("Applications");
    }
    makeFolder(state.AppList);
    state.Path1 = state.prj;
    state.fullscr = 1;
    state.auto_s = 1;
    state.NumPrj = 5;
    state.WN = QStringLiteral("-1");
    state.WN4 = QStringLiteral("-1");
    state.Instr = true;
    state.IconExtractFlag = true;
    state.ToolbarStyle = 1;
    for (int panel : {1, 4, 3, 2}) {
        state.panels[panel].View = 2;
        state.panels[panel].LargeIconOnly = 1;
    }
    // The same length as NumPrj above; change the two together.
    state.history.Create(5);
    // The default projects folder is only named here, not created. When it does not exist the view
    // folders stay as they were, and EnsureSettings fills them once the user has settled on a
    // root.
    if (folderExists(state.prj)) {
        state.DirRoot = state.prj;
        state.DirPath = state.prj;
    }
    state.panels[1].SortKey = 1;
    state.panels[4].SortKey = 1;
    int busy = 0;
    Save_ini(state, busy, true);
}

void ReadLayout(ShellState &state)
{
    for (int panel : {1, 4, 3, 2}) {
        const QString section = QString::fromLatin1(kPanelSections[panel]);
        PanelView &v = state.panels[panel];
        const QString view = ReadKey(section, QStringLiteral("View"), QStringLiteral("2"), 4);
        // The default passed to ReadKey serves a missing key; this test serves a key that is there
        // without a value. Both end up as 2.
        v.View = view.isEmpty() ? 2 : QuentaSettings::iniNumber(view);
        const bool bigDefault = panel == 1 || panel == 4;
        v.LargeIconOnly = QuentaSettings::iniNumber(
            ReadKey(section, QStringLiteral("LargeIconOnly"), bigDefault ? QStringLiteral("1") : QStringLiteral("0"), 3));
        const QString sortKey = ReadKey(section, QStringLiteral("SortKey"), QStringLiteral("1"), 3);
        // A key without a value leaves SortKey untouched and records that in SortKeyRead, so the
        // window can tell a read column from a kept one.
        v.SortKeyRead = !sortKey.isEmpty();
        if (v.SortKeyRead)
            v.SortKey = QuentaSettings::iniNumber(sortKey);
        const QString sortOrder = ReadKey(section, QStringLiteral("SortOrder"), QStringLiteral("0"), 3);
        if (!sortOrder.isEmpty())
            v.SortOrder = QuentaSettings::iniNumber(sortOrder);
        v.TextBackground = QuentaSettings::iniNumber(ReadKey(section, QStringLiteral("textBackground"), QStringLiteral("0"), 3));
        if (panel == 1 || panel == 4) {
            static const char *const defaults[4] = {"3000", "2000", "1440", "2000"};
            for (int c = 0; c < 4; ++c) {
                const QString text = ReadKey(section, QStringLiteral("Width%1").arg(c + 1), QString::fromLatin1(defaults[c]), 25);
                bool ok = false;
                const double w = text.trimmed().toDouble(&ok);
                if (ok && w >= 0)
                    v.Widths[c] = w;
                else
                    Boxes::moduleError(QStringLiteral("Form1.Form_load"), 13, QStringLiteral("Type mismatch"));
            }
        }
    }
}

int EnsureSettings(ShellState &state, const QString &appPath, bool isIE3, const StartupHooks &hooks)
{
    cQuenta &q = cQuenta::instance();
    int passes = 0;
    // A first run with no file usually takes two passes: the first writes defaults and shows the
    // dialog, the second finds the file and the chosen root and returns 2. When both are in place
    // from the start the result is 1.
    for (;;) {
        // Asked to end (the dialog then ended as cancelled): the start-up stops here.
        if (ProgramEnd::requested())
            return passes;
        ++passes;
        if (hooks.caption)
            hooks.caption(QStringLiteral("Инициализация ..."));
        const QString folder = q.GetIniPath();
        // The folder must exist before the copy below, because QFile::copy does not create one.
        makeFolder(folder);
        const QString ini = IniPath();
        const QString nativeIni = WinPath::toNative(ini);
        const QString programIni = WinPath::toNative(q.PathAndSlash(appPath) + QStringLiteral("Tovrel.ini"));
        // The program's file serves only as a starting point: it is taken when the user has no
        // file yet, and never when both paths name the same file. Existing user settings are
        // therefore not replaced.
        if (!QFileInfo::exists(nativeIni) && !appPath.isEmpty() && QFileInfo(programIni).isFile()
            && !WinPath::samePath(ini, q.PathAndSlash(appPath) + QStringLiteral("Tovrel.ini"))) {
            if (QFile::copy(programIni, nativeIni))
                Files::SetAttr(ini, Files::vbHidden);
        }
        if (QFileInfo::exists(nativeIni)) {
            GetOptions(state, isIE3);
            if (folderExists(state.prj))
                return passes;
        }
        // The built-in archivers, then a default file, whenever the file or its root is missing.
        if (state.InitArchivers)
            state.InitArchivers();
        // The new file's notice goes on the splash while it is there, else into a box.
        const bool onSplash = hooks.caption && (!hooks.splashShown || hooks.splashShown());
        New_ini(state, onSplash ? hooks.caption : std::function<void(const QString &)>());
        // Whatever the answer (OK, "Отмена", Escape or the close box), the loop goes on until the
        // file names an existing projects root: a cancelled dialog comes back on a fresh default file.
        if (hooks.openSettings)
            hooks.openSettings();
        else
            cOptions().ChangeDlg(0, cOptions::vbModal);
        // Tested before the file is read again, so a program asked to end during the dialog leaves
        // with 0 and does not start another pass.
        if (ProgramEnd::requested())
            return 0;
        GetOptions(state, isIE3);
        // Only the view folders are set here; the return happens at the top of the next pass,
        // which reads the file once more. A DirPath that is already set is kept.
        if (folderExists(state.prj)) {
            state.DirRoot = state.prj;
            if (state.DirPath.isEmpty())
                state.DirPath = state.prj;
        }
    }
}

} // namespace ShellSettings
