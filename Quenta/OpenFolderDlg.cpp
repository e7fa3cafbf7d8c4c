/*
 * Passes the dialog's fields to the window registered under kDialogName and reads the answer back.
 * Show does both in one go: arguments packs the fields and the filter into a map, Boxes::Dialog
 * runs the window, and takeAnswer stores what came back. The keys are the contract with the
 * window, so a renamed key must change on both sides.
 */
#include "Quenta/OpenFolderDlg.h"

#include "Platform/Core/Boxes.h"

const QString OpenFolderDlg::kDialogName = QStringLiteral("OpenFolderDlg");

QVariantMap OpenFolderDlg::filterToMap(const panelFiltr &f)
{
    return {{QStringLiteral("ShowFolders"), f.ShowFolders},
            {QStringLiteral("ShowWorks"), f.ShowWorks},
            {QStringLiteral("ShowRelatives"), f.ShowRelatives},
            {QStringLiteral("ShowPlans"), f.ShowPlans},
            {QStringLiteral("ShowPackages"), f.ShowPackages},
            {QStringLiteral("ShowFiles"), f.ShowFiles},
            {QStringLiteral("ShowHidden"), f.ShowHidden},
            {QStringLiteral("UseTemplate"), f.UseTemplate},
            {QStringLiteral("UseTemplateForSubfolders"), f.UseTemplateForSubfolders},
            {QStringLiteral("Template"), f.Template}};
}

// Starts from the caller's filter, passed by value, and overwrites only the fields whose keys are
// present. A map with just "ShowFiles" changes that one flag, and an empty map returns f as it
// was.
panelFiltr OpenFolderDlg::filterFromMap(const QVariantMap &m, panelFiltr f)
{
    auto flag = [&](const char *key, bool &field) {
        const QString k = QLatin1String(key);
        if (m.contains(k))
            field = m.value(k).toBool();
    };
    flag("ShowFolders", f.ShowFolders);
    flag("ShowWorks", f.ShowWorks);
    flag("ShowRelatives", f.ShowRelatives);
    flag("ShowPlans", f.ShowPlans);
    flag("ShowPackages", f.ShowPackages);
    flag("ShowFiles", f.ShowFiles);
    flag("ShowHidden", f.ShowHidden);
    flag("UseTemplateForSubfolders", f.UseTemplateForSubfolders);
    if (m.contains(QStringLiteral("Template")))
        f.Template = m.value(QStringLiteral("Template")).toString();
    return f;
}

QVariantMap OpenFolderDlg::arguments() const
{
    QVariantMap a{{QStringLiteral("Root"), Root},
                  {QStringLiteral("Path"), Path},
                  {QStringLiteral("Title"), Title},
                  {QStringLiteral("AppPath"), AppPath},
                  {QStringLiteral("ShowFiles"), ShowFiles},
                  {QStringLiteral("ShowHidden"), ShowHidden},
                  {QStringLiteral("ShowPrinters"), ShowPrinters},
                  {QStringLiteral("ShowArchives"), ShowArchives},
                  {QStringLiteral("ShowPanelFiltr"), ShowPanelFiltr}};
    // The filter travels as a map nested in the outer one, and takeAnswer expects it back in the
    // same shape.
    a.insert(QStringLiteral("tbFiltr"), filterToMap(m_filter));
    return a;
}

void OpenFolderDlg::takeAnswer(const QVariantMap &answer)
{
    // OK needs an explicit Cancel of false. An empty answer, which has no such key, therefore
    // counts as cancelled.
    const bool ok = answer.contains(QStringLiteral("Cancel")) && !answer.value(QStringLiteral("Cancel")).toBool();
    if (ok) {
        // UseTemplate has no control: it comes back as the caller passed it.
        m_filter = filterFromMap(answer.value(QStringLiteral("tbFiltr")).toMap(), m_filter);
        Path = answer.value(QStringLiteral("Path")).toString();
        Cancel = false;
    } else {
        // Path and the filter keep their values from before the call.
        Cancel = true;
    }
    // Taken after a cancel as well; it becomes empty if the answer has no such key.
    NodeName = answer.value(QStringLiteral("NodeName")).toString();
}

void OpenFolderDlg::Show()
{
    takeAnswer(Boxes::Dialog(kDialogName, arguments()));
}
