#include "Tovrel/main/ShellStartupNewProject.h"

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/newproject/NewProjectChooser.h"
#include "Tovrel/newproject/windows/FileNameWindow.h"
#include "Tovrel/newproject/windows/NewProjectWindows.h"
#include "Tovrel/newproject/windows/frmCache.h"
#include "Tovrel/main/panels/ShellPanels.h"

#include <QPointer>
#include <memory>

namespace ShellStartup {

QString FormNewProjectHost::viewFolder()
{
    return m_form ? m_form->state().DirPath : QString();
}

bool FormNewProjectHost::viewTakesNoProject()
{
    if (!m_form)
        return true;
    ShellPanels &p = m_form->panels();
    const PanelState &ps = p.panel[1];
    return ps.ieCache || ps.ftpShown || ps.packNumber > 0 || p.GetArcFlag(1) != 0;
}

QString FormNewProjectHost::currentProject()
{
    return cQuenta::instance().GetCurrentProjectFolder();
}

QString FormNewProjectHost::panelFolder(int panel)
{
    return m_form ? m_form->panels().Get_Path(panel) : QString();
}

void FormNewProjectHost::relist(int panel, const QString &folder, const QString &iconKey, const QString &text,
                                NewProject::Listing how)
{
    if (!m_form)
        return;
    ShellPanels &p = m_form->panels();
    if (how == NewProject::Listing::Whole) {
        p.Navigate(folder.isEmpty() ? p.Get_Path(panel) : folder, QStringLiteral("*.*"), panel, 0, QString(),
                   ShellHelpers::PathCollection());
    } else {
        // The panel lists what it showed, with its template and its work (the new object may
        // stay out of it).
        ShellHelpers::PathCollection alt;
        if (how == NewProject::Listing::AsShownWithAltFolders)
            alt = p.panel[panel].altFolders.value_or(QStringList());
        p.Navigate(p.Get_Path(panel), p.Get_Template(panel), panel, p.Get_WorkNumber(panel) + 1, QString(), alt);
    }
    if (Forms::ListView *lv = m_form->ListView1(panel)) {
        Lvwscroll::instance().SetMaxColWidth(lv);
        QString icon = iconKey;
        // A file's picture key is its own: take the key of the first item of that text.
        for (int i = 1; icon.isEmpty() && i <= lv->ListItems().Count(); ++i)
            if (lv->ListItems().Item(i)->Text() == text)
                icon = lv->ListItems().Item(i)->Icon();
        Lvwscroll::instance().FindListitem(lv, icon, text);
    }
}

void FormNewProjectHost::fitColumns()
{
    if (m_form)
        if (Forms::ListView *lv = m_form->ListView1(1))
            Lvwscroll::instance().SetMaxColWidth(lv);
}

bool FormNewProjectHost::runKind(NewProject::Kind kind)
{
    if (!m_form)
        return false;
    // The main window's "Новый" commands, where the window has them.
    const char *menu = nullptr;
    switch (kind) {
    case NewProject::Package: menu = "mnuProjNewPackage"; break;
    case NewProject::Folder: menu = "mnuProjNewFolder"; break;
    case NewProject::Work: menu = "mnuProjNewWork"; break;
    case NewProject::FtpWork: menu = "mnuProjNewFTPWork"; break;
    case NewProject::Relative: menu = "mnuProjNewRelative"; break;
    default: break;
    }
    if (menu)
        if (const auto command = m_form->panels().MenuCommands.value(QLatin1String(menu))) {
            command();
            return true;
        }
    if (kind == NewProject::Package) {
        Boxes::Dialog(QStringLiteral("frmPackage"), {{QStringLiteral("folder"), viewFolder()}});
        return true;
    }
    ShellPanels &p = m_form->panels();
    // The mail and address-book kinds belong to the current project (none outside both roots).
    const QString project = p.GetrProject(currentProject());
    const bool inArchive = p.IsInsArcPrj();
    switch (kind) {
    case NewProject::Mail: {
        Perivo mail;
        mail.setAppPath(m_form->appPath());
        mail.NewLetter2(mail.GetDefaultDocType(), project, CurPrj, inArchive);
        return true;
    }
    case NewProject::Pack: {
        Perivo mail;
        mail.setAppPath(m_form->appPath());
        mail.NewPack(nullptr, project, inArchive, false, nullptr);
        p.mnuPopRefresh_Click();
        return true;
    }
    case NewProject::Addr: {
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(m_form->appPath());
        book.setRProject(project);
        book.setInsArcPrj(inArchive);
        book.AddNewPerson();
        p.mnuPopRefresh_Click();
        return true;
    }
    case NewProject::Org:
        newOrganisation(project, inArchive);
        return true;
    default:
        return false;
    }
}

// A new organisation, added to the view window's list and selected there.
void FormNewProjectHost::newOrganisation(const QString &project, bool inArchive)
{
    cAddressbook &book = cAddressbook::instance();
    book.setAppPath(m_form->appPath());
    Dao::DataControl organisations, projects;
    qint32 parent = 0, id = 0;
    QString icon;
    const QString name =
        book.AddNewOfficeObject(organisations, Org, &parent, &icon, &id, &projects, project, inArchive);
    Forms::ListView *lv = m_form->ListView1(1);
    if (!lv || name.trimmed().isEmpty())
        return;
    const QString text = name == QLatin1String("?") ? QString() : name;
    Forms::ListItem *item = lv->ListItems().Add(0, QString(), text, icon, icon);
    if (lv->ColumnHeaders().Count() > 1) {
        item->setSubItems(1, QStringLiteral(" Организация"));
        item->setSubItemTag(1, parent);
    }
    item->setTag(id);
    const QVariant tag(id);
    Lvwscroll::instance().FindListitem(lv, QStringLiteral("Org"), text, &tag);
}

void FormNewProjectHost::refreshCache()
{
    if (m_form)
        m_form->panels().Refresh_Cache();
}

void installNewProject(Form1 &form)
{
    NewProject::registerWindows();
    QPointer<Form1> shown(&form);
    NewProject::setPictures([shown](const QString &key) -> QPixmap {
        if (shown)
            if (Forms::ImageList *images = shown->panels().LargeImages(1); images && images->Exists(key))
                return images->Item(key)->Picture().pixmap();
        return {};
    });
    auto host = std::make_shared<FormNewProjectHost>(form);
    form.mnuProjNewSample_Click = [host] { NewProject::choose(*host); };
    // "Добавить в кэш/ Удалить из кэша" (Alt+C): the cache window, only with a current project;
    // each change it makes to the Cache folder re-lists the cache panel.
    QPointer<Form1> window(&form);
    NewProject::frmCache::setCacheRefresh([host] { host->refreshCache(); });
    NewProject::frmCache::setNamesStatus([window](const QString &text) {
        if (window && window->StatusBar1() && window->StatusBar1()->Panels().Count() >= 1)
            window->StatusBar1()->Panels().Item(1)->setText(text);
    });
    QObject::connect(&form, &QObject::destroyed, [] {
        NewProject::frmCache::setCacheRefresh(nullptr);
        NewProject::frmCache::setNamesStatus(nullptr);
    });
    form.mnuAppAddtoCash_Click = [host, window] {
        if (!window)
            return;
        try {
            if (host->currentProject().isEmpty())
                return;
            Boxes::Dialog(QStringLiteral("frmCache"), {{QStringLiteral("viewFolder"), host->viewFolder()},
                                                       {QStringLiteral("appList"), window->state().AppList},
                                                       {QStringLiteral("isIE3"), window->isIE3}});
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("Form1.mnuAppAddtoCach_click"), e.number(), e.description());
        }
    };
}

} // namespace ShellStartup
