#pragma once
// OpenFolderDlg: the folder chooser of every deliverable. A caller sets the fields, calls Show
// and reads Cancel, Path, NodeName and tbFiltr. Show opens the modal window "OpenFolderDlg"
// through the box layer (the window Quenta::frmBrowse answers it in the programs).

#include "Quenta/panelFiltr.h"

#include <QString>
#include <QVariantMap>

class OpenFolderDlg {
public:
    static const QString kDialogName;  // "OpenFolderDlg"

    bool ShowPanelFiltr = false;
    bool ShowFiles = false;
    bool ShowHidden = false;
    bool ShowPrinters = false;
    bool ShowArchives = false;
    QString AppPath;
    // Empty: the whole computer; else the folder whose tree is shown.
    QString Root;
    // In: the folder to open; out after OK: the path box (relative to Root's parent with a Root).
    QString Path;
    QString Title;
    QString NodeName;
    bool Cancel = false;
    panelFiltr tbFiltr() const { return m_filter; }
    void settbFiltr(const panelFiltr &value) { m_filter = value; }

    void Show();

    // The arguments of the window and the reading of its answer.
    QVariantMap arguments() const;
    void takeAnswer(const QVariantMap &answer);
    static QVariantMap filterToMap(const panelFiltr &f);
    static panelFiltr filterFromMap(const QVariantMap &map, panelFiltr f);

private:
    panelFiltr m_filter;
};
