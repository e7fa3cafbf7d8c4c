#include "Tovrel/main/ShellStartup.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/windows/LomdexWindows.h"
#include "Perivo/Perivo.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Perivo/windows/LibraryHooks.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Application.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/windows/QuentaDialogs.h"
#include "Quenta/windows/frmLogin.h"
#include "Tovrel/archives/windows/frmInputNameAndFlags.h"
#include "Tovrel/dialogs/frmInputbox2.h"
#include "Tovrel/dialogs/modLAN.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#if defined(TOVREL_HAS_FINISHED)
#include "Tovrel/finished/FinishedCommands.h"
#endif
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartupBrowser.h"
#include "Tovrel/main/ShellStartupCommands.h"
#include "Tovrel/main/ShellStartupFtp.h"
#include "Tovrel/main/ShellStartupWorks.h"
#include "Tovrel/main/ShellStartupLinks.h"
#include "Tovrel/main/ShellStartupMail.h"
#include "Tovrel/main/ShellStartupNavigator.h"
#include "Tovrel/main/ShellStartupNewProject.h"
#include "Tovrel/main/ShellStartupStartMenu.h"
#include "Tovrel/main/ShellStartupTools.h"
#include "Tovrel/main/ShellStartupWebCache.h"
#include "Tovrel/main/frmAbout.h"
#include "Tovrel/main/frmOptions.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsFolderProp.h"
#include "Tovrel/main/ShellStartupWorksEditor.h"
#include "Tovrel/projects/windows/frmPackage.h"
#include "Tovrel/projects/windows/frmSelect.h"
#include "Tovrel/projects/plans/frmSprj.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <memory>

namespace ShellStartup {

namespace {

// The links over the main window in force; they go back to their defaults with the window.
struct Links {
    std::unique_ptr<FormShellLink> shell;
    std::unique_ptr<FormPackageHost> host;
};

Links &links()
{
    static Links l;
    return l;
}

void installLinks(Form1 &form)
{
    Links &l = links();
    Dialogs::setShellLink(nullptr);
    Pkg::setPackageHost(nullptr);
    l.shell = std::make_unique<FormShellLink>(form);
    l.host = std::make_unique<FormPackageHost>(form);
    Dialogs::setShellLink(l.shell.get());
    Pkg::setPackageHost(l.host.get());
    FormShellLink *shell = l.shell.get();
    QObject::connect(&form, &QObject::destroyed, [shell] {
        Links &now = links();
        if (now.shell.get() != shell)
            return;
        Dialogs::setShellLink(nullptr);
        Pkg::setPackageHost(nullptr);
        now.shell.reset();
        now.host.reset();
    });
}

} // namespace

void install(Form1 &form, ShellInstance *instance)
{
    // An error no handler caught is shown in a box, and the program goes on.
    Forms::installFailureReport();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tovrel.png")));
    // The shell's boxes without a title of their own carry the program's title.
    Boxes::setProgramTitle(ProgramTitle());
    const QString appPath = form.appPath();
    // The common library's settings dialog first: the shell's least one only stands in for it.
    registerQuentaDialogs();
    Quenta::setLoginPicture(&modLAN::themedLoginPicture);
    frmOptions::registerWindow();
    InstallBrowserServices();
    RegisterFolderBrowser();
    Pkg::registerPackageDialogs();
    frmInputNameAndFlags::registerDialog();
    QPointer<Form1> window(&form);
    Dialogs::frmInputbox2::registerWindow([window](const QString &key) -> QPixmap {
        if (window)
            if (Forms::ImageList *images = window->panels().LargeImages(1); images && images->Exists(key))
                return images->Item(key)->Picture().pixmap();
        return Pkg::frmPackage::stepPicture(key);
    });
    PerivoWindows::registerWindows();
    // A new pack made from the shell is shown in the letter manager, and a project folder the
    // shell moves or renames is followed by the letter manager's panels that show it.
    Perivo::setLetterManager(showPackInLetterManager);
    Perivo::setFolderMoveListener(announceFolderMoved);
    LomdexWindows::registerWindows();

    PerivoWindows::installLibraryHooks(appPath);
    // The mail database and the address book behind the panels, the navigator and the archive.
    installMailHosts(form);

    // "Сервис ▸ Почта" (Alt+E) starts the mail client.
    form.mnuSrvMail_Click = [&form] { ShellLaunchers::StartMail(form.appPath()); };

    // "Проекты ▸ Новый ▸ Выбрать ..." (Ctrl+N): the new-project chooser.
    installNewProject(form);
    // The project navigator and its commands that act through the main window.
    installNavigator(form);

    installLinks(form);
#if defined(TOVREL_HAS_FINISHED)
    // "Отправить в архив", "Резервное копирование"; a move cut short finishes its links.
    FinishedCommands::install(form.commandHost());
#endif
    // "Пуск": the start menu.
    installStartMenu(form);
    // The toolbar, the side frame's folder menus, the projects, service and help menus.
    installCommands(form);
    // "Редактирование списка Рабочих каталогов": the works list editor over this window.
    registerWorksEditor(form);
    // "Свойства Рабочего каталога": the work properties window; "Рабочие каталоги" of "Правая".
    installWorks();
    installWorksMenu(form);
    // "Вид папки": the folder's look on its panel.
    registerFolderPropWindow(form);
    // The service tools: find, history, comparison, format, addresses, downloads, shortcuts, exit.
    installTools(form);
    // The browser cache in the panels (Ctrl+E) and its commands.
    installWebCache(form);
    // FTP works: their window and the new FTP work.
    installFtp(form);
    // The shell's own browser: the service, the address book's web pages, the web commands.
    installBrowser(form, instance);
    // The plan window's date and properties dialogs.
    registerPlanWindows();
    // "План Работы" (Ctrl+P) opens the plan chooser when the folder holds several plans.
    form.panels().MenuCommands.insert(QStringLiteral("mnuSrvSubprj"), [&form] { form.panels().mnuSrvSubprj_Click(); });
}

} // namespace ShellStartup
