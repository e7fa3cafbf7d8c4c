#pragma once
// What the shell's window tests share: the settings file the main window loads, and the main
// window started as the program starts it (the program folder set, the start-up installed, the
// settings loaded, the window shown), with the waits of a closing window and of the quick-launch
// notice cut short.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/services/ShellSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <memory>

namespace ShellWindowFixture {

// Writes Tovrel.ini as it stands in text (CR LF ended lines).
inline void writeIniText(const QString &text)
{
    const QString native = WinPath::toNative(ShellSettings::IniPath());
    QDir().mkpath(QFileInfo(native).path());
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << native.toStdString();
    f.write(CodePage::toAnsi(text));
}

// Writes Tovrel.ini with the projects root, the current project and further lines (in the
// [Path] section until they open another).
inline void writeIni(const QString &projects, const QString &current, const QString &more = {})
{
    writeIniText(QStringLiteral("[Path]\r\nProjects=") + projects + QStringLiteral("\r\nCurrentProject=") + current +
                 QStringLiteral("\r\n") + more);
}

// When the program's start-up is installed: before the settings are loaded, as the program does,
// or (for the tests that look at the window before its hosts are there) after it is shown.
enum class Install { BeforeLoad, AfterShow, Never };

// Loads the main window on the settings file written before, not yet shown.
inline void load(Form1 &form, const QString &appPath, Install install = Install::BeforeLoad)
{
    form.setAppPath(appPath);
    form.unloadWaitMs = 300;
    form.quickLaunchNoticeMs = 0;
    if (install == Install::BeforeLoad)
        ShellStartup::install(form);
    form.runLoad();
}

// Loads and shows the main window on the settings file written before, the window given.
inline void start(Form1 &form, const QString &appPath, Install install = Install::BeforeLoad)
{
    load(form, appPath, install);
    form.show();
    if (install == Install::AfterShow)
        ShellStartup::install(form);
    QApplication::processEvents();
}

inline std::unique_ptr<Form1> start(const QString &appPath, Install install = Install::BeforeLoad)
{
    auto form = std::make_unique<Form1>();
    start(*form, appPath, install);
    return form;
}

} // namespace ShellWindowFixture
