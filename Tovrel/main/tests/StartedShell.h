#pragma once
// The shell's start-up installed over a main window of its own, never shown: for the tests of
// logic that needs the mail database's and the address book's answers as the program has them.

#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"

#include <QString>

#include <memory>

class StartedShell {
public:
    explicit StartedShell(const QString &appPath = {}) : m_form(std::make_unique<Form1>())
    {
        m_form->setAppPath(appPath);
        ShellStartup::install(*m_form);
    }

private:
    std::unique_ptr<Form1> m_form;
};
