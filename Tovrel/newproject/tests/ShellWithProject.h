#pragma once
// The shell started as a user meets it, through its one start-up: a projects root with the
// current project "Дом" (holding план.txt) in Tovrel.ini, the program folder "app".

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "tests/support/TestEnv.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

class ShellWithProject : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
    }
    void TearDown() override
    {
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // moreIni: further lines of Tovrel.ini (CR LF ended).
    std::unique_ptr<Form1> load(const QString &moreIni = {})
    {
        ShellWindowFixture::writeIni(m_projects, m_home, moreIni);
        return ShellWindowFixture::start(m_app);
    }
    QString m_app, m_projects, m_home;
};
