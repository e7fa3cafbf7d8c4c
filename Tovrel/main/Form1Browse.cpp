#include "Tovrel/main/Form1Browse.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/cQuenta.h"

#include <QApplication>

#if defined(TOVREL_HAS_BROWSER)
#include "Druve/BrowseArchivesReader.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/dialogs/frmBrowse.h"
#endif

namespace {

const char *const kFilterKeys[] = {"CloseFold", "Work", "Relative", "Plans", "Package", "File", "ShowHidden",
                                   "UseTemplSubfld", "mPack", "Mail", "User", "Org"};

// The browser's filter buttons by key (down or not) and its template box.
QVariantMap filterAnswer(Forms::Toolbar *buttons, const QString &templateText)
{
    QVariantMap a;
    for (const char *key : kFilterKeys) {
        Forms::Button *b = buttons ? buttons->Buttons().Item(QString::fromLatin1(key)) : nullptr;
        a.insert(QString::fromLatin1(key), b && b->Value() != 0);
    }
    a.insert(QStringLiteral("Template"), templateText);
    return a;
}

void filterFromAnswer(panelFiltr &filter, const QVariantMap &a)
{
    auto down = [&a](const char *key) { return a.value(QString::fromLatin1(key)).toBool(); };
    filter.ShowFolders = down("CloseFold");
    filter.ShowWorks = down("Work");
    filter.ShowRelatives = down("Relative");
    filter.ShowPlans = down("Plans");
    filter.ShowPackages = down("Package");
    filter.ShowFiles = down("File");
    filter.ShowHidden = down("ShowHidden");
    filter.UseTemplateForSubfolders = down("UseTemplSubfld");
    filter.Template = a.value(QStringLiteral("Template")).toString().trimmed();
    filter.ShowMailPacks = down("mPack");
    filter.ShowMailFolders = down("Mail");
    filter.ShowUsers = down("User");
    filter.ShowOrgs = down("Org");
}

#if defined(TOVREL_HAS_BROWSER)
// The window the browser is shown over: the caller's ("owner"), else the active window, else
// the main window (a caller that hid itself first).
QWidget *ownerOf(const QVariantMap &args, QWidget *browser)
{
    if (auto *given = qobject_cast<QWidget *>(args.value(QStringLiteral("owner")).value<QObject *>()))
        return given;
    QWidget *active = QApplication::activeWindow();
    if (active && active != browser && active->isVisible())
        return active;
    return Dialogs::shell().mainWindow();
}

// The window behind the named dialog: "title", "Root" (empty: every drive), "Path",
// "panel", "showArchives", "showHidden" and "owner" in; "OKFlag", "Path" and, for a panel, the
// filter buttons and "Template" out.
QVariantMap showBrowser(const QVariantMap &args)
{
    Dialogs::frmBrowse &browser = Dialogs::frmBrowse::instance();
    // A caller that gives no caption leaves the one the browser had.
    if (args.contains(QStringLiteral("title")))
        browser.setCaption(args.value(QStringLiteral("title")).toString());
    browser.ShowFiles = false;
    browser.ShowArchives = args.value(QStringLiteral("showArchives")).toBool();
    browser.ShowHidden = args.value(QStringLiteral("showHidden")).toBool();
    browser.Path = args.value(QStringLiteral("Path")).toString();
    browser.Root = args.value(QStringLiteral("Root")).toString();
    browser.cFlag = false;
    browser.OKFlag = false;
    browser.panelNumber = qint16(args.value(QStringLiteral("panel")).toInt());
    browser.Show(Forms::vbModal, ownerOf(args, &browser));
    QVariantMap answer;
    if (browser.OKFlag) {
        if (browser.panelNumber > 0)
            answer = filterAnswer(browser.Toolbar1, browser.txtTemplate->Text());
        answer.insert(QStringLiteral("Path"), browser.Path);
    }
    answer.insert(QStringLiteral("OKFlag"), browser.OKFlag);
    Forms::Unload(&browser);
    // The one instance outlives the window it was shown over (its variables keep their values).
    browser.setParent(nullptr, browser.windowFlags());
    return answer;
}
#endif

} // namespace

void FilterFromBrowser(panelFiltr &filter, Forms::Toolbar *buttons, const QString &templateText)
{
    filterFromAnswer(filter, filterAnswer(buttons, templateText));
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

void RegisterFolderBrowser()
{
#if defined(TOVREL_HAS_BROWSER)
    Boxes::registerDialog(QStringLiteral("frmBrowse"), &showBrowser);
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
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmBrowse"),
                                             {{QStringLiteral("title"), title},
                                              {QStringLiteral("Path"), startPath},
                                              {QStringLiteral("panel"), int(panel)},
                                              {QStringLiteral("showArchives"), showArchives}});
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return {};
    if (panel > 0 && filter)
        filterFromAnswer(*filter, answer);
    // The path as the browser's path box held it; one written as the system writes it comes
    // back as the shell writes its paths.
    QString result = answer.value(QStringLiteral("Path")).toString();
    if (result.startsWith(u'/'))
        result = WinPath::fromNative(result);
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

bool BrowseInRoot(const QString &title, const QString &root, QString &path, qint16 panel, panelFiltr *filter)
{
#if defined(TOVREL_HAS_BROWSER)
    QVariantMap request{{QStringLiteral("Root"), root},
                        {QStringLiteral("Path"), path},
                        {QStringLiteral("panel"), int(panel)},
                        {QStringLiteral("showArchives"), false}};
    if (!title.isNull())
        request.insert(QStringLiteral("title"), title);
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmBrowse"), request);
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return false;
    if (panel > 0 && filter)
        filterFromAnswer(*filter, answer);
    path = answer.value(QStringLiteral("Path")).toString().trimmed();
    // A full path typed as the system writes it comes back as the shell writes its paths.
    if (path.startsWith(u'/'))
        path = WinPath::fromNative(path);
    return true;
#else
    Q_UNUSED(panel);
    Q_UNUSED(filter);
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Folder;
    request.title = title;
    request.initDir = root;
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    if (answer.cancelled)
        return false;
    cQuenta &q = cQuenta::instance();
    QString r = root;
    path = q.Rel_Path(answer.fileName, q.Dir_parent(r));
    return true;
#endif
}

QString PathInRoot(const QString &root, const QString &path)
{
    // A full path typed into the path box stands as it is.
    if (path.startsWith(QLatin1String("\\\\")) || (path.size() >= 2 && path.at(1) == u':'))
        return path;
    cQuenta &q = cQuenta::instance();
    QString r = root;
    return q.PathAndSlash(q.Dir_parent(r)) + path;
}
