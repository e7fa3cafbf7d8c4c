#pragma once
// The least of the settings dialog "frmOptions": the projects root and the archive of
// finished projects, confirmed or chosen, written into Tovrel.ini on OK (the folders are made
// when missing). Registered with the box layer; cOptions.ChangeDlg opens it.

#include "Platform/Forms/Form.h"

namespace Forms {
class CommandButton;
class Label;
class TextBox;
}

// What the dialog shows and does, without the window.
class OptionsState {
public:
    QString Projects;
    QString ArcProjects;
    // Fills the two folders from the settings model.
    void load();
    // Checks and writes; an error text (for the box) when a folder is empty or cannot be made.
    QString apply();
};

class frmOptions : public Forms::Form {
    Q_OBJECT
public:
    static const QString kName;  // "frmOptions"

    explicit frmOptions(QWidget *owner = nullptr);
    // Registers the dialog with the box layer, unless a settings dialog is registered already.
    static void registerWindow();
    static QVariantMap run(const QVariantMap &arguments);

    OptionsState &state() { return m_state; }
    void refresh();
    Forms::TextBox *txtProjects() const { return m_projects; }
    Forms::TextBox *txtArchive() const { return m_archive; }
    Forms::CommandButton *cmdBrowseProjects() const { return m_browseProjects; }
    Forms::CommandButton *cmdBrowseArchive() const { return m_browseArchive; }
    Forms::CommandButton *cmdOK() const { return m_ok; }
    Forms::CommandButton *cmdCancel() const { return m_cancel; }
    // 1 after OK, -1 after Cancel or a close.
    int Result = -1;

private:
    void browse(Forms::TextBox *box, const QString &title);

    OptionsState m_state;
    Forms::TextBox *m_projects;
    Forms::TextBox *m_archive;
    Forms::CommandButton *m_browseProjects;
    Forms::CommandButton *m_browseArchive;
    Forms::CommandButton *m_ok;
    Forms::CommandButton *m_cancel;
};
