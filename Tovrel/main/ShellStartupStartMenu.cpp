#include "Tovrel/main/ShellStartupStartMenu.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Tovrel/main/Form1.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/PanelLaunch.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/startmenu/StartMenuFolders.h"
#include "Tovrel/startmenu/frmMenu.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <memory>

namespace ShellStartup {

namespace {

class FormStartMenuHost : public StartMenu::StartMenuHost {
public:
    explicit FormStartMenuHost(Form1 &form) : m_form(&form) {}

    QRect area() const override
    {
        return m_form ? QRect(m_form->mapToGlobal(QPoint(0, 0)), m_form->size()) : QRect();
    }
    int statusBarHeight() const override
    {
        return m_form && m_form->StatusBar1() && m_form->StatusBar1()->isVisible() ? m_form->StatusBar1()->height() : 0;
    }
    void showStatus(const QString &text) override
    {
        if (m_form)
            if (Forms::Panel *p = m_form->StatusBar1()->Panels().Item(1))
                p->setText(text);
    }
    void showFolder(const QString &folder) override
    {
        if (!m_form)
            return;
        // A folder of the archive tree is shown with the archive root as the view's root, one
        // of the projects tree with the projects root (what the archive commands go by).
        // A folder of a menu opened outside a project leaves the project panel 1 was in.
        ShellState &s = m_form->state();
        s.Par_dir.clear();
        if (!s.ArcPrj.isEmpty() && WinPath::isAtOrUnder(folder, s.ArcPrj))
            m_form->setDir1Root(s.ArcPrj);
        else if (!s.prj.isEmpty() && WinPath::isAtOrUnder(folder, s.prj))
            m_form->setDir1Root(s.prj);
        m_form->setDir1Path(folder);
    }
    // The list view's select adds to the selection: the row becomes the only one selected.
    static void selectOnly(Forms::ListView *lv, Forms::ListItem *row)
    {
        for (Forms::ListItem *item : lv->ListItems())
            if (item != row && item->Selected())
                item->setSelected(false);
        row->setSelected(true);
        lv->setSelectedItem(row);
    }
    void showWork(const QString &folder, const WorkEntry &work, int number) override
    {
        if (!m_form)
            return;
        // The folder's work row opened as a user opens it in panel 1 (its template, project,
        // further folders, name in the status bar and additional panel).
        m_form->setDir1Path(folder);
        Forms::ListView *lv = m_form->ListView1(1);
        for (Forms::ListItem *item : lv->ListItems())
            if (item->Icon() == QLatin1String("Work") && item->Tag().toInt() == number && item->Text() == work.Name) {
                selectOnly(lv, item);
                m_form->panels().ListView1_DblClick(1);
                return;
            }
    }
    void showInProject(const StartMenu::Activation &a) override
    {
        if (!m_form)
            return;
        ShellState &s = m_form->state();
        if (!WinPath::samePath(s.DirPath, a.project))
            m_form->setDir1Path(a.project);
        ShellPanels &p = m_form->panels();
        s.Par_dir = a.project;
        s.Path1 = a.folder;
        s.Template = a.templ;
        s.WN = QString::number(a.workNumber - 1);
        s.Root_dir = a.rootDir;
        PanelState &ps = p.panel[1];
        if (a.workNumber <= 0) {
            ps.filter.ShowFolders = true;
            ps.filter.Template = QStringLiteral("*.*");
        }
        ps.altFolders = a.altFolders;
        p.Navigate(a.folder, a.templ, 1, a.workNumber, {}, ps.altFolders);
        Lvwscroll::instance().SetMaxColWidth(m_form->ListView1(1));
        p.FindTwoDots(1);
        // Within a work of the project: the status text names the work and the folder under it.
        WorkList works;
        if (a.workNumber > 0 && Works::Works_read(a.project, works) && a.workNumber <= works.size()) {
            const WorkEntry &w = works.at(a.workNumber - 1);
            QString below = cQuenta::instance().Rel_Path(a.folder, w.Path());
            if (!below.isEmpty())
                below.prepend(u'\\');
            ps.rootStatusText = w.Name;
            ps.statusText = w.Name + below;
            showStatus(ps.statusText);
        }
    }
    void launch(const QString &file) override
    {
        if (!m_form)
            return;
        ShellPanels &p = m_form->panels();
        const QString kind = file.section(u'.', -1).toLower();
        // A shortcut that cannot start is opened by the desktop.
        if (kind == QLatin1String("lnk") || kind == QLatin1String("pif")) {
            if (!p.ExecuteLnk(file, 1))
                PanelLaunch::ShellOpenFile(file);
        } else if (PanelLaunch::kindOf(file) == PanelLaunch::Kind::Archive) {
            // An archive opens with the system's open verb, not inside panel 1.
            PanelLaunch::ShellOpenFile(file);
        } else {
            p.ExecuteEx(file, 1, 1);
        }
        Forms::ListView *lv = m_form->ListView1(1);
        for (Forms::ListItem *item : lv->ListItems())
            if (WinPath::samePath(item->ToolTipText(), file)) {
                selectOnly(lv, item);
                item->EnsureVisible();
                break;
            }
    }
    QString viewFolder() const override { return m_form ? m_form->state().DirPath : QString(); }
    void relistView() override
    {
        if (!m_form)
            return;
        const ShellState &s = m_form->state();
        if (s.Path1.isEmpty() || !QFileInfo(WinPath::toNative(s.Path1)).isDir())
            return;
        m_form->panels().Navigate(s.Path1, s.Template, 1, 0, QString(), ShellHelpers::PathCollection());
        Lvwscroll::instance().SetMaxColWidth(m_form->ListView1(1));
    }
    void menuClosed() override
    {
        if (!m_form)
            return;
        const int n = m_form->Ind_listview >= 1 && m_form->Ind_listview <= 4 ? m_form->Ind_listview : 1;
        showStatus(m_form->panels().panel[size_t(n)].statusText);
        // The keys go back to the panel unless the user went to another window meanwhile.
        QWidget *active = QApplication::activeWindow();
        if (active && active != m_form && active->objectName() != QLatin1String("frmMenu"))
            return;
        m_form->activateWindow();
        if (Forms::ListView *lv = m_form->ListView1(n))
            lv->widget()->setFocus(Qt::OtherFocusReason);
    }
    StartMenu::Roots roots() const override
    {
        if (!m_form)
            return {};
        return {m_form->appPath(), m_form->state().prj, m_form->state().ArcPrj};
    }

private:
    QPointer<Form1> m_form;
};

} // namespace

std::shared_ptr<StartMenu::StartMenuHost> startMenuHost(Form1 &form)
{
    return std::make_shared<FormStartMenuHost>(form);
}

void installStartMenu(Form1 &form)
{
    auto host = startMenuHost(form);
    StartMenu::SeedStartMenu(StartMenu::UserStartMenu(), StartMenu::ApplicationFolders());
    QPointer<Form1> window(&form);
    form.cmdStart_Click = [window, host] {
        if (!window)
            return;
        Forms::CommandButton *b = window->button(QStringLiteral("cmdStart"));
        const QRect anchor(b->mapToGlobal(QPoint(0, 0)), b->size());
        QIcon picture;
        if (auto *pic = window->Controls<Forms::PictureBox>(QStringLiteral("piccmdStart")))
            picture = pic->Picture().icon();
        StartMenu::StartMenuWindow::open(*host, anchor, picture);
    };
}

} // namespace ShellStartup
