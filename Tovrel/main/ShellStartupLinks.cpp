#include "Tovrel/main/ShellStartupLinks.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Process/Process.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/panels/PanelLaunch.h"

namespace ShellStartup {

Dialogs::ShellVars &FormShellLink::vars()
{
    if (!m_form)
        return m_vars;
    const ShellState &s = m_form->state();
    m_vars.Path1 = s.Path1;
    m_vars.Path4 = s.Path4;
    m_vars.Par_dir = s.Par_dir;
    m_vars.Par_dir4 = s.Par_dir4;
    m_vars.Root_dir = s.Root_dir;
    m_vars.Root_dir4 = s.Root_dir4;
    m_vars.Template = s.Template;
    m_vars.Template4 = s.Template4;
    m_vars.WN = s.WN;
    m_vars.WN4 = s.WN4;
    m_vars.Ind_listview = m_form->Ind_listview;
    m_vars.prj = s.prj;
    m_vars.ArcPrj = s.ArcPrj;
    m_vars.Frame2Visible = m_form->Frame2() && !m_form->Frame2()->isHidden();
    m_vars.Frame2Caption = m_form->Frame2() ? m_form->Frame2()->Caption() : QString();
    for (int i = 0; i < 4; ++i)
        m_vars.filters[i] = m_form->panels().panel[i + 1].filter;
    m_read = true;
    return m_vars;
}

void FormShellLink::writeBack()
{
    if (!m_form || !m_read)
        return;
    ShellState &s = m_form->state();
    s.Path1 = m_vars.Path1;
    s.Path4 = m_vars.Path4;
    s.Par_dir = m_vars.Par_dir;
    s.Par_dir4 = m_vars.Par_dir4;
    s.Root_dir = m_vars.Root_dir;
    s.Root_dir4 = m_vars.Root_dir4;
    s.Template = m_vars.Template;
    s.Template4 = m_vars.Template4;
    s.WN = m_vars.WN;
    s.WN4 = m_vars.WN4;
    m_form->Ind_listview = m_vars.Ind_listview;
    for (int i = 0; i < 4; ++i)
        m_form->panels().panel[i + 1].filter = m_vars.filters[i];
    m_read = false;
}

QString FormShellLink::Dir1Root()
{
    return m_form ? m_form->state().DirRoot : QString();
}

void FormShellLink::setDir1Root(const QString &root)
{
    writeBack();
    if (m_form)
        m_form->setDir1Root(root);
}

QString FormShellLink::Dir1Path()
{
    return m_form ? m_form->state().DirPath : QString();
}

void FormShellLink::setDir1Path(const QString &path)
{
    writeBack();
    if (m_form)
        m_form->setDir1Path(path);
}

void FormShellLink::Navigate(const QString &folder, const QString &mask, int panel, int workNumber)
{
    writeBack();
    if (m_form)
        m_form->panels().Navigate(folder, mask, panel, workNumber, QString(), ShellHelpers::PathCollection(QStringList()));
}

Forms::ListView *FormShellLink::panel(int number)
{
    return m_form && number >= 1 && number <= 4 ? m_form->ListView1(number) : nullptr;
}

bool FormShellLink::panelVisible(int number)
{
    Forms::ListView *lv = panel(number);
    return lv && !lv->isHidden();
}

void FormShellLink::ListView1_KeyDown(int number, int keyCode, int shift)
{
    writeBack();
    if (m_form)
        m_form->panels().ListView1_KeyDown(number, keyCode, shift);  // the key's copies: nothing comes back
}

void FormShellLink::ListView1_DblClick(int number)
{
    writeBack();
    if (m_form)
        m_form->panels().ListView1_DblClick(number);
}

Forms::ImageList *FormShellLink::ImageListFiltr()
{
    return m_form ? m_form->panels().ImageListFiltr() : nullptr;
}

Forms::ImageList *FormShellLink::kindImages()
{
    return m_form ? m_form->panels().SmallImages(1) : nullptr;
}

QWidget *FormShellLink::mainWindow()
{
    return m_form;
}

bool FormShellLink::themed()
{
    return m_form && m_form->themed;
}

bool FormPackageHost::mainWindowLoaded()
{
    return m_form && m_form->Loaded();
}

QString FormPackageHost::viewFolder()
{
    return m_form ? m_form->state().DirPath : QString();
}

bool FormPackageHost::viewPanelBusy()
{
    return !m_form || !m_form->state().Par_dir.isEmpty();
}

namespace {
// The view panel's package item of this file, nullptr when none.
Forms::ListItem *packageItem(Forms::ListView *lv, const QString &fileName)
{
    for (int i = 1; lv && i <= lv->ListItems().Count(); ++i) {
        Forms::ListItem *item = lv->ListItems().Item(i);
        if (item->Tag().toString() == fileName && item->Icon() == QLatin1String("Package"))
            return item;
    }
    return nullptr;
}
} // namespace

void FormPackageHost::showPackageItem(const QString &fileName, const QString &title, const QString &comments)
{
    Forms::ListView *lv = m_form ? m_form->ListView1(1) : nullptr;
    if (!lv)
        return;
    if (Forms::ListItem *item = packageItem(lv, fileName)) {
        item->setText(title);
        item->setToolTipText(comments);
        return;
    }
    lv->setSorted(false);
    Forms::ListItem *item = lv->ListItems().Add(0, {}, title, QStringLiteral("Package"), QStringLiteral("Package"));
    item->setTag(fileName);
    item->setSubItems(1, QStringLiteral(" Список Приложений для последовательного запуска"));
    item->setToolTipText(comments);
    lv->setSorted(true);
    const QVariant tag(fileName);
    Lvwscroll::instance().FindListitem(lv, QStringLiteral("Package"), title, &tag);
}

void FormPackageHost::removePackageItem(const QString &fileName)
{
    Forms::ListView *lv = m_form ? m_form->ListView1(1) : nullptr;
    Forms::ListItem *item = packageItem(lv, fileName);
    if (!item)
        return;
    lv->ListItems().Remove(item->Index());
    if (Forms::ListItem *selected = lv->SelectedItem())
        selected->setSelected(true);
}

QString FormPackageHost::browseFolder(const QString &start, const QString &caption, QWidget *)
{
    QString title = caption;
    return BrowseForFolder(0, title, 0, start, 0, false);
}

QString FormPackageHost::findExecutable(const QString &document, const QString &folder)
{
    const QString registered = PackageHost::findExecutable(document, folder);
    if (!registered.isEmpty())
        return registered;
    // The desktop's default application for the document's type.
    QString program;
    QStringList arguments;
    if (!PanelLaunch::defaultApplication(WinPath::toNative(document), program, arguments))
        return {};
    const QString native = Proc::resolveProgram(program);
    return native.isEmpty() ? QString() : WinPath::fromNative(native);
}

bool FormPackageHost::runStep(const QString &program, const QStringList &arguments, const QString &folder, int show,
                              const std::function<bool()> &stop)
{
    if (arguments.isEmpty() && ShellLaunchers::IsOpenableAddress(program))
        return ShellLaunchers::OpenWebAddress(program);
    return PackageHost::runStep(program, arguments, folder, show, stop);
}

} // namespace ShellStartup
