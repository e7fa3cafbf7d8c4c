#include "Tovrel/finished/FinishedCommands.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/cSelectOption.h"
#include "Tovrel/finished/FinishedMove.h"
#include "Tovrel/panels/PanelCommandHost.h"
#include "Tovrel/panels/PanelRows.h"
#include "Tovrel/panels/PanelState.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellState.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QFileInfo>

#include <algorithm>

namespace FinishedCommands {

namespace {

// The archive root exists and is hidden.
void hideArchiveRoot(const QString &root)
{
    if (root.isEmpty())
        return;
    const QString native = WinPath::toNative(root);
    if (!QFileInfo(native).isDir())
        QDir().mkdir(native);
    if (!QFileInfo(native).isDir())
        return;
    if (const int attr = Files::GetAttr(root); !(attr & Files::vbHidden))
        Files::SetAttr(root, attr | Files::vbHidden);
}

// The mirror of the application cache is made when missing and is hidden.
void hideFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(WinPath::toNative(folder));
    Files::SetAttr(folder, Files::GetAttr(folder) | Files::vbHidden);
}

void status(PanelCommandHost &host, const QString &text)
{
    if (Forms::StatusBar *bar = host.statusBar())
        if (Forms::Panel *panel = bar->Panels().Item(1))
            panel->setText(text);
}

bool panelShowsNoFolder(PanelCommandHost &host, int n)
{
    const PanelState &ps = host.panelState(n);
    return ps.ieCache || ps.ftpShown || host.arcFlag(n) != 0;
}

struct Selection {
    int panel = 0;
    QString base;
    QList<PanelFileOp::Row> rows;
    QList<Forms::ListItem *> items;
};

// The active panel's folder and selected rows; panel 0 when the command has nothing to act on.
Selection selection(PanelCommandHost &host)
{
    const ShellState &s = host.state();
    Selection sel;
    const int a = host.activePanel();
    if (a == 1) {
        if (!s.Par_dir.isEmpty())
            return sel;
        sel.base = s.DirPath;
    } else if (a == 3) {
        sel.base = cQuenta::instance().PathAndSlash(s.DirPath) + QStringLiteral("Cache");
    } else {
        return sel;
    }
    Forms::ListView *lv = host.list(a);
    if (!lv)
        return sel;
    sel.panel = a;
    for (Forms::ListItem *item : lv->ListItems())
        if (item->Selected()) {
            sel.rows << PanelRows::rowOf(lv, item);
            sel.items << item;
        }
    return sel;
}

void relist(PanelCommandHost &host, const Selection &sel)
{
    const ShellState &s = host.state();
    if (sel.panel == 1) {
        Works::Works_read(s.DirPath, host.works());
        host.navigate(s.Path1, s.Template, 1, s.WN.toInt() + 1, QString(), host.panelState(1).altFolders);
    } else if (sel.panel == 3) {
        host.navigateCache(sel.base);
    }
}

// After a run that moved only folders of the view window's own folder, each of them whole, and
// changed nothing else that folder lists (its Works, plans, packages, relatives, letters and
// address-book objects, its hidden files when they are shown), the rows of what left go and the
// counts of the status bar's tip follow: the folder listed again would show just that. False
// when the panel must be listed again.
bool dropMovedRows(PanelCommandHost &host, const Selection &sel, const Finished::Plan &plan, const Finished::Outcome &out)
{
    PanelState &ps = host.panelState(1);
    const ShellState &s = host.state();
    // The panel lists the folder itself (not one of its Works).
    if (sel.panel != 1 || s.WN.toInt() != -1 || !WinPath::samePath(s.Path1, sel.base))
        return false;
    // A folder that keeps files the user would not have replaced is still there.
    if (!s.Par_dir.isEmpty() || ps.filter.ShowHidden || out.cancelled || !out.keptBack.isEmpty() ||
        !out.refused.isEmpty() || !out.stayed.isEmpty() || plan.projectsTree ||
        !plan.works.isEmpty() || !plan.plans.isEmpty() || !plan.packs.isEmpty() || !plan.letters.isEmpty() ||
        !plan.book.isEmpty() || sel.items.size() != plan.disk.size() || out.moved.size() != plan.disk.size())
        return false;
    for (const QString &folder : out.listsRewritten)
        if (WinPath::samePath(folder, sel.base))
            return false;
    for (const PanelFileOp::Row &r : sel.rows)
        if (!PanelFileOp::isFolderKind(r.kind))
            return false;
    // A display name that left the folder's table: the panel reads the table again with the rows.
    for (const Finished::Pair &p : plan.disk)
        if (p.named)
            return false;
    // Relatives that followed a moved tree may be the folder's own (its links file, in any case).
    if (out.relativesFollowed &&
        !QDir(WinPath::toNative(sel.base)).entryList({QString::fromLatin1(Relatives::FileName)}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return false;
    Forms::ListView *lv = host.list(1);
    // The tip shows the listing's own counts (not another source's text).
    if (ps.statusToolTip != ps.countsTip() || !lv)
        return false;
    QList<int> rows;
    for (Forms::ListItem *item : sel.items)
        rows << item->Index();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : rows)
        lv->ListItems().Remove(row);
    ps.folderCount -= sel.items.size();
    const QString tip = ps.countsTip();
    ps.statusToolTip = tip;
    if (Forms::Panel *p = host.statusPanel(QStringLiteral("Status")))
        p->setToolTipText(tip);
    return true;
}

// The objects that stayed where they were, and why.
void reportRefused(const Finished::Outcome &out, const QString &heading)
{
    if (out.refused.isEmpty())
        return;
    QStringList lines{heading, QString()};
    for (const Finished::Refusal &r : out.refused)
        lines << r.source.section(u'\\', -1) + QStringLiteral(": ") + r.why;
    Boxes::MsgBox(lines.join(u'\n'), Boxes::vbExclamation, QStringLiteral("Архив законченных проектов"));
}

// While a run goes on: its progress on the status bar; Escape stops it before the next object.
// Other input to the main window waits for its end (the panels must not change under the run);
// the run's own questions take theirs.
class RunProgress : public QObject {
public:
    explicit RunProgress(PanelCommandHost &host) : m_host(host) { qApp->installEventFilter(this); }
    ~RunProgress() override
    {
        qApp->removeEventFilter(this);
        m_host.hideProgress();
    }
    bool next(const QString &text, int done, int total)
    {
        m_host.showProgress(text, done, total);
        QCoreApplication::processEvents();
        m_shown.invalidate();
        return !m_stopped && !ProgramEnd::requested();
    }
    // Between the files of one object: the window and Escape are heard at its first file and
    // then at most every 50 ms.
    bool stillGoing()
    {
        if (!m_shown.isValid() || m_shown.elapsed() >= 50) {
            QCoreApplication::processEvents();
            m_shown.start();
        }
        return !m_stopped && !ProgramEnd::requested();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_host.window())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                m_stopped = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    PanelCommandHost &m_host;
    bool m_stopped = false;
    QElapsedTimer m_shown;
};

Finished::Context contextOf(PanelCommandHost &host, const Selection &sel)
{
    const ShellState &s = host.state();
    Finished::Context c;
    c.roots = {s.prj, s.ArcPrj};
    c.base = sel.base;
    c.appPath = host.appPath();
    c.works = host.works();
    c.packNumber = host.panelState(sel.panel).packNumber;
    // What is left of a move once its links followed goes on while the window lists again.
    c.finishBeside = true;
    c.keepDatabases = true;
    return c;
}

// How long the connections a move kept stay open without another move: other programs may want
// a database alone (a compaction when the mail client closes).
constexpr int kKeptDatabasesMs = 5000;

// The kept connections are closed once the menu has moved nothing for a while.
void closeKeptWhenIdle()
{
    static QPointer<QTimer> idle;
    if (!idle) {
        idle = new QTimer(qApp);
        idle->setSingleShot(true);
        idle->setInterval(kKeptDatabasesMs);
        QObject::connect(idle, &QTimer::timeout, [] { Finished::closeKeptDatabases(); });
    }
    idle->start();
}

// Runs a move or a backup on the selection with its progress shown and Escape heard. step: the
// status text while objects go (empty: the name of each object on its way).
template <typename Run>
Finished::Outcome withProgress(PanelCommandHost &host, const Selection &sel, Run run, const QString &step = {})
{
    RunProgress progress(host);
    Finished::Context c = contextOf(host, sel);
    c.progress = [&progress, step](const QString &source, int done, int total) {
        return progress.next(step.isEmpty() ? source.section(u'\\', -1) : step, done, total);
    };
    c.stillGoing = [&progress] { return progress.stillGoing(); };
    return run(c);
}

} // namespace

void mnuPopArc_click(PanelCommandHost &host)
{
    const ShellState &s = host.state();
    hideArchiveRoot(s.ArcPrj);
    Selection sel = selection(host);
    if (sel.panel == 0)
        return;
    const Finished::Roots roots{s.prj, s.ArcPrj};
    const bool noProject = cQuenta::instance().GetCurrentProjectFolder().isEmpty();
    const Finished::Direction d =
        Finished::directionOf(noProject ? QString() : s.DirPath, s.DirRoot, roots);
    if (sel.panel == 1 && noProject) {
        // Both whole trees chosen: the user picks one.
        int prj = -1, arc = -1;
        for (int i = 0; i < sel.rows.size(); ++i) {
            if (sel.rows[i].kind == QLatin1String("Prj"))
                prj = i;
            else if (sel.rows[i].kind == QLatin1String("ArcPrj"))
                arc = i;
        }
        if (prj >= 0 && arc >= 0) {
            cSelectOption pick;
            pick.Imagelist = host.smallImages(1);
            pick.Prompt = QStringLiteral("Выберите, какое из действий Вы хотите осуществить:");
            pick.AddOption(QStringLiteral("Восстановить из Архива"), QStringLiteral("Prj"));
            pick.AddOption(QStringLiteral("Отправить в Архив"), QStringLiteral("ArcPrj"));
            pick.Title = QStringLiteral("Выбор действия");
            Forms::Form *form = host.window();
            pick.Show(1, form, float(form->Width() / 2 - form->Left()), float(form->Height() / 2 - form->Top()));
            if (pick.Cancel || pick.Value < 1)
                return;
            sel.rows.removeAt(pick.Value == 1 ? prj : arc);
        }
    }
    // The archive items' captions: the context item's by the view window's tree (the direction
    // read from it), the main menu's by the folder the view window lists.
    const QString send = QStringLiteral("Отправить в Архив"), restore = QStringLiteral("Восстановить из Архива");
    host.setItemCaption(QStringLiteral("mnuPopArc"), d == Finished::Direction::Neither ? send + u'/' + restore
                                                     : d == Finished::Direction::Restore ? restore : send);
    if (sel.base.size() >= s.ArcPrj.size())
        host.setMenuCaption(QStringLiteral("mnuProjSendRepostry"), s.Path1.left(s.ArcPrj.size()) == s.ArcPrj ? restore : send);
    Finished::Plan plan;
    try {
        plan = Finished::plan(sel.rows, sel.base, roots, d, ShellNames::panelTable(sel.panel));
    } catch (const Vb::VbError &e) {
        Finished::commandError(QStringLiteral("mnuPopArc_click"), e.number(), e.description());
        return;
    }
    if (sel.panel == 3)
        hideFolder(plan.targetFolder);
    // Nothing chosen that could go (the ".." row stands for no object): the panel is listed again.
    const bool nothing = plan.disk.isEmpty() && plan.works.isEmpty() && plan.plans.isEmpty() && plan.packs.isEmpty() &&
                         plan.letters.isEmpty() && plan.book.isEmpty() && !plan.projectsTree;
    Finished::Outcome out;
    if (!nothing) {
        out = withProgress(host, sel, [&](const Finished::Context &c) { return Finished::move(plan, c, d); });
        closeKeptWhenIdle();
    }
    if (nothing || !dropMovedRows(host, sel, plan, out))
        relist(host, sel);
    hideArchiveRoot(s.ArcPrj);
    if (Forms::ListView *lv = host.list(sel.panel))
        Lvwscroll::instance().SetMaxColWidth(lv);
    host.findTwoDots(sel.panel);
    reportRefused(out, d == Finished::Direction::Restore ? QStringLiteral("Не восстановлены из Архива:")
                                                         : QStringLiteral("Не отправлены в Архив:"));
}

void mnuPopRez_click(PanelCommandHost &host)
{
    const ShellState &s = host.state();
    hideArchiveRoot(s.ArcPrj);
    Selection sel = selection(host);
    if (sel.panel == 0)
        return;
    Forms::ListView *lv = host.list(sel.panel);
    const int remembered = lv->SelectedItem() ? lv->SelectedItem()->Index() : 0;
    const Finished::Roots roots{s.prj, s.ArcPrj};
    // The two-root view: no current project (the folder control keeps its last folder).
    const bool twoRoots = sel.panel == 1 && cQuenta::instance().GetCurrentProjectFolder().isEmpty();
    if (twoRoots) {
        QString root = s.prj;
        sel.base = cQuenta::instance().Dir_parent(root);
    }
    // Only what lies in the projects tree has a place in the archive tree: the archive's own
    // row is no source of a copy.
    if (!WinPath::isAtOrUnder(sel.base, s.prj) && !twoRoots)
        return;
    sel.rows.removeIf([](const PanelFileOp::Row &r) { return r.kind == QLatin1String("ArcPrj"); });
    Finished::Plan plan;
    try {
        plan = Finished::plan(sel.rows, sel.base, roots, Finished::Direction::Send, ShellNames::panelTable(sel.panel));
    } catch (const Vb::VbError &e) {
        Finished::commandError(QStringLiteral("mnuPopRez_click"), e.number(), e.description());
        return;
    }
    if (sel.panel == 3)
        hideFolder(plan.targetFolder);
    // The hourglass for the whole copy, the normal pointer on every way out.
    struct WaitPointer {
        Forms::Form *form;
        ~WaitPointer()
        {
            if (form)
                form->setMousePointer(0);
        }
    } wait{host.window()};
    if (wait.form)
        wait.form->setMousePointer(11);
    status(host, QStringLiteral("Подготовка списка копируемых файлов, корректировка баз писем и Адресной книги ..."));
    const Finished::Outcome out =
        withProgress(host, sel, [&](const Finished::Context &c) { return Finished::backup(plan, c); },
                     QStringLiteral("Копирование файлов ..."));
    for (Forms::ListItem *item : sel.items)
        item->setSelected(false);
    hideArchiveRoot(s.ArcPrj);
    if (twoRoots)
        host.navigate(QString(), QString(), 1, 0, QString(), std::nullopt);
    else if (Forms::ListItem *again = remembered > 0 && remembered <= lv->ListItems().Count() ? lv->ListItems().Item(remembered) : nullptr)
        lv->setSelectedItem(again);
    status(host, out.refused.isEmpty() ? QStringLiteral("Резервное копирование завершено")
                                       : QStringLiteral("Резервное копирование не завершено"));
    reportRefused(out, QStringLiteral("Не скопированы в Архив:"));
}

void install(PanelCommandHost &host)
{
    PanelCommandHost *h = &host;
    auto fromMenu = [h](void (*run)(PanelCommandHost &)) {
        return [h, run] {
            if (panelShowsNoFolder(*h, 1))
                return;
            h->setActivePanel(1);
            run(*h);
        };
    };
    host.setMenuCommand(QStringLiteral("mnuProjSendRepostry"), fromMenu(&mnuPopArc_click));
    host.setMenuCommand(QStringLiteral("mnuProjRez"), fromMenu(&mnuPopRez_click));
    host.setItemCommand(QStringLiteral("mnuPopArc"), [h] { mnuPopArc_click(*h); });
    host.setItemCommand(QStringLiteral("mnuPopRez"), [h] { mnuPopRez_click(*h); });
    // A move cut short finishes its links now.
    Finished::repairPending(host.appPath());
}

} // namespace FinishedCommands
