#include "Tovrel/main/ShellStartupStartMenu.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/ShellPanels.h"
#include "Tovrel/startmenu/StartMenuFolders.h"
#include "Tovrel/startmenu/frmMenu.h"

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
        const ShellState &s = m_form->state();
        if (!s.ArcPrj.isEmpty() && WinPath::isAtOrUnder(folder, s.ArcPrj))
            m_form->setDir1Root(s.ArcPrj);
        else if (!s.prj.isEmpty() && WinPath::isAtOrUnder(folder, s.prj))
            m_form->setDir1Root(s.prj);
        m_form->setDir1Path(folder);
    }
    void showWork(const QString &folder, const WorkEntry &work, int number) override
    {
        if (!m_form)
            return;
        m_form->setDir1Path(folder);
        m_form->panels().Navigate(work.Path(), work.Template, 1, number, {}, work.MorePaths());
    }
    void launch(const QString &file) override
    {
        if (m_form)
            m_form->panels().ExecuteEx(file, 1, 1);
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
        StartMenu::StartMenuWindow::open(*host, anchor);
    };
}

} // namespace ShellStartup
