#pragma once
// The about window: title, version, description, the update address and the OK button.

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
    // Where the link labels and "Посетить страницу автора" go: the shell's built-in browser once
    // it installs itself here (the start-up sets the desktop's browser until then).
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
