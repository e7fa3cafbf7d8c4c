/*
 * Gives each test a small tree of project folders with three text files, then a main window
 * started over it. The base paths are set by SetUp, but the window exists only once the test calls
 * load, so panels, state, lv, texts and activate must come after it. The Registry, the application
 * path and the four panel tables are shared beyond the fixture, so both ends of a test reset them.
 */
#include "Tovrel/panels/tests/HistoryFixture.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellSettings.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void HistoryFixture::SetUp()
{
    Registry::reset();
    m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    QuentaSettings::setAppPath(m_app);
    m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Projects")));
    for (const char *folder : {"Projects/Alpha/Docs/Old", "Projects/Alpha/Notes", "Projects/Beta", "Projects/Gamma"})
        TestEnv::makeDir(QString::fromUtf8(folder));
    TestEnv::writeFile(QStringLiteral("Projects/Alpha/plan.txt"), "alpha");
    TestEnv::writeFile(QStringLiteral("Projects/Alpha/Docs/spec.txt"), "docs");
    TestEnv::writeFile(QStringLiteral("Projects/Beta/b.txt"), "beta");
    for (int n = 1; n <= 4; ++n)
        ShellNames::panelTable(n).clear();
}

void HistoryFixture::TearDown()
{
    // The window goes first, while the settings and panel tables it ran with are still in place.
    m_form.reset();
    for (int n = 1; n <= 4; ++n)
        ShellNames::panelTable(n).clear();
    QuentaSettings::setAppPath(QString());
    Registry::reset();
}

void HistoryFixture::load(const QString &currentProject, const QString &extra)
{
    ShellWindowFixture::writeIni(m_projects, currentProject, extra);
    m_form = ShellWindowFixture::start(m_app, m_install);
    m_form->setWidth(12000);
    m_form->setHeight(8000);
    QApplication::processEvents();
}

QString HistoryFixture::project(const QString &relative) const
{
    // "Beta" gives the projects root, a backslash and "Beta"; deeper folders need backslashes too.
    return relative.isEmpty() ? m_projects : m_projects + QLatin1Char('\\') + relative;
}

QStringList HistoryFixture::texts(int n)
{
    QStringList out;
    Forms::ListView *list = lv(n);
    for (int i = 1; i <= list->ListItems().Count(); ++i)
        out << list->ListItems().Item(i)->Text();
    return out;
}

bool HistoryFixture::activate(int n, const QString &text)
{
    Forms::ListView *list = lv(n);
    for (int i = 1; i <= list->ListItems().Count(); ++i) {
        Forms::ListItem *it = list->ListItems().Item(i);
        if (it->Text() == text) {
            // A double-click where the row is drawn, as the user gives it.
            it->EnsureVisible();
            // Lets the scroll take effect before ItemRect is asked for the point to click.
            QApplication::processEvents();
            // A hidden list gets no double-click, even though its row was found.
            if (!list->isVisible())
                return false;
            UserInput::doubleClick(list->widget(), list->ItemRect(it, Forms::ListView::lvirLabel).center());
            return true;
        }
    }
    return false;
}
