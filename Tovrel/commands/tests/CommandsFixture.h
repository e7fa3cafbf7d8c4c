#pragma once
// The main window loaded over a projects root and an archive, with the program's own wiring and
// the recording process runner: what the commands start is recorded, never run.

#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/TestEnv.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

class CommandsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        m_archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Архив")));
        auto r = std::make_unique<Proc::RecordingRunner>();
        m_runner = r.get();
        m_previous = Proc::setRunner(std::move(r));
    }
    void TearDown() override
    {
        form.reset();
        Proc::setRunner(std::move(m_previous));
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    void writeIni(const QString &extra = {})
    {
        ShellWindowFixture::writeIniText(QStringLiteral("[Path]\r\nProjects=") + m_projects + QStringLiteral("\r\nArcProjects=") +
                                         m_archive + QStringLiteral("\r\n") + extra);
    }
    // The window as the program makes it: the start-up's wiring, then the load.
    void load(const QString &extra = {})
    {
        writeIni(extra);
        form = ShellWindowFixture::start(m_app);
        form->setWidth(12000);
        form->setHeight(8000);
        QApplication::processEvents();
        form->Form_Resize();
    }
    QString dir(const QString &relative) const { return WinPath::fromNative(TestEnv::makeDir(relative)); }
    // The recorded starts: program file name, then the arguments, joined by "|".
    QStringList calls() const
    {
        QStringList out;
        for (const Proc::StartRequest &r : m_runner->requests)
            out << (QStringList{QFileInfo(r.program).fileName()} + r.arguments).join(u'|');
        return out;
    }
    void command(const char *name)
    {
        const auto c = form->panels().MenuCommands.value(QLatin1String(name));
        ASSERT_TRUE(c) << name;
        c();
    }

    QString m_app;
    QString m_projects;
    QString m_archive;
    std::unique_ptr<Form1> form;
    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previous;
};
