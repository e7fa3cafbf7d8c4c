#include "Tovrel/main/Form1Browse.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"

#if defined(TOVREL_HAS_BROWSER)
#include "Druve/BrowseArchivesReader.h"
#include "Tovrel/dialogs/frmBrowse.h"
#endif

void FilterFromBrowser(panelFiltr &filter, Forms::Toolbar *buttons, const QString &templateText)
{
    auto down = [buttons](const char *key) {
        Forms::Button *b = buttons->Buttons().Item(QString::fromLatin1(key));
        return b && b->Value() != 0;
    };
    filter.ShowFolders = down("CloseFold");
    filter.ShowWorks = down("Work");
    filter.ShowRelatives = down("Relative");
    filter.ShowPlans = down("Plans");
    filter.ShowPackages = down("Package");
    filter.ShowFiles = down("File");
    filter.ShowHidden = down("ShowHidden");
    filter.UseTemplateForSubfolders = down("UseTemplSubfld");
    filter.Template = templateText.trimmed();
    filter.ShowMailPacks = down("mPack");
    filter.ShowMailFolders = down("Mail");
    filter.ShowUsers = down("User");
    filter.ShowOrgs = down("Org");
}

bool BrowserBuiltIn()
{
#if defined(TOVREL_HAS_BROWSER)
    return true;
#else
    return false;
#endif
}

void InstallBrowserServices()
{
#if defined(TOVREL_HAS_BROWSER)
    Druve::installBrowseArchives();
#endif
}

QWidget *BrowserWindow()
{
#if defined(TOVREL_HAS_BROWSER)
    return &Dialogs::frmBrowse::instance();
#else
    return nullptr;
#endif
}

QString BrowseForFolder(qint32 ownerWindow, QString &title, qint32 flags, const QString &startPath, qint16 panel,
                        bool showArchives, panelFiltr *filter)
{
    Q_UNUSED(ownerWindow);
    Q_UNUSED(flags);
    if (title.isEmpty())
        title = QStringLiteral("Выбор папки");
#if defined(TOVREL_HAS_BROWSER)
    Dialogs::frmBrowse &browser = Dialogs::frmBrowse::instance();
    browser.setCaption(title);
    browser.ShowFiles = false;
    browser.ShowArchives = showArchives;
    browser.ShowHidden = false;
    browser.Path = startPath;
    browser.Root.clear();
    browser.cFlag = false;
    browser.OKFlag = false;
    browser.panelNumber = panel;
    browser.Show(Forms::vbModal);
    QString result;
    if (browser.OKFlag) {
        if (panel > 0 && filter)
            FilterFromBrowser(*filter, browser.Toolbar1, browser.txtTemplate->Text());
        // A typed path loses the blanks around it, and one written as the system writes it
        // comes back as the shell writes its paths.
        result = browser.Path.trimmed();
        if (result.startsWith(u'/'))
            result = WinPath::fromNative(result);
    }
    Forms::Unload(&browser);
    return result;
#else
    Q_UNUSED(panel);
    Q_UNUSED(showArchives);
    Q_UNUSED(filter);
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Folder;
    request.title = title;
    request.initDir = startPath;
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    return answer.cancelled ? QString() : answer.fileName;
#endif
}
