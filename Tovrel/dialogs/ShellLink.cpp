/*
 * Holds the one link through which the dialogs reach the main window. shell() gives a usable
 * object even before setShellLink() is called or after it is given null: a plain record that
 * stores variables and has no panels. The link is borrowed, not owned, so it must be cleared with
 * null before its object is destroyed.
 */
#include "Tovrel/dialogs/ShellLink.h"

#include "Platform/Core/Seams.h"

namespace Dialogs {

namespace {

// No main window: keeps the variables and does nothing else.
class DetachedShell : public ShellLink {
public:
    ShellVars &vars() override { return m_vars; }
    QString Dir1Root() override { return m_root; }
    void setDir1Root(const QString &root) override { m_root = root; }
    QString Dir1Path() override { return m_path; }
    void setDir1Path(const QString &path) override { m_path = path; }
    void Navigate(const QString &, const QString &, int, int) override {}
    Forms::ListView *panel(int) override { return nullptr; }
    bool panelVisible(int) override { return false; }
    void ListView1_KeyDown(int, int, int) override {}
    void ListView1_DblClick(int) override {}
    Forms::ImageList *ImageListFiltr() override { return nullptr; }
    QWidget *mainWindow() override { return nullptr; }

private:
    ShellVars m_vars;
    QString m_root;
    QString m_path;
};

DetachedShell &detachedShell()
{
    static DetachedShell detached;
    return detached;
}

ShellLink *&current()
{
    // Built on first use, so a call made while other static objects are still being constructed
    // finds a valid link.
    static ShellLink *link = &detachedShell();
    return link;
}

const bool declared = Seams::declare(QStringLiteral("Dialogs::setShellLink"), [] { return shellLinkInstalled(); });

} // namespace

ShellLink &shell()
{
    return *current();
}

void setShellLink(ShellLink *link)
{
    current() = link ? link : &detachedShell();
}

bool shellLinkInstalled()
{
    return current() != &detachedShell();
}

} // namespace Dialogs
