#pragma once
// The about window: the program's picture, title, version, description, the update address, the
// second link in the frame along the bottom, the component list and the system information.

#include "Platform/Forms/Form.h"

#include <functional>

namespace Forms {
class Label;
class CommandButton;
}

class frmAbout : public Forms::Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner = nullptr);
    Forms::Label *lblTitle() const { return m_title; }
    Forms::Label *lblVersion() const { return m_version; }
    Forms::Label *lblDescription() const { return m_description; }
    Forms::CommandButton *cmdOK() const { return m_ok; }
    Forms::CommandButton *cmdComp() const { return m_comp; }
    Forms::CommandButton *cmdSysInfo() const { return m_sysInfo; }
    // The program folder the component list looks in.
    QString appPath;
    // The named dialog "frmAbout" (argument appPath), modal over the active window.
    static void registerWindow();
    // Where the link labels go: a new window of the shell's built-in browser, which the start-up
    // installs here.
    static std::function<void(const QString &)> &openAddress();

private:
    void followLink(const QString &address);
    Forms::Label *m_title;
    Forms::Label *m_version;
    Forms::Label *m_description;
    Forms::CommandButton *m_ok;
    Forms::CommandButton *m_comp;
    Forms::CommandButton *m_sysInfo;
};

// The lines of the component list: name, one or two tabs, ": v." and the four numbers.
QString ComponentVersions(const QString &appPath);
// Starts the system information program (the registry's, else the system monitor), or says it
// is unavailable.
void StartSysInfo();

// "Товрель" and "Версия 1.0.0" as the about and splash windows show them.
QString ProgramTitle();
QString ProgramVersionLine();
