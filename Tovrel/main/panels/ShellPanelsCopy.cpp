// Copy between panels, out of and into archives, and in an object's own folder.

#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellPanelsCopy.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/PanelCopy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace CopyRun {

void deselectDots(Forms::ListView *lv)
{
    if (!lv || lv->ListItems().Count() < 2)
        return;
    if (Forms::ListItem *first = lv->ListItems().Item(1); first->Text() == QLatin1String("."))
        first->setSelected(false);
    if (Forms::ListItem *second = lv->ListItems().Item(2); second->Text() == QLatin1String(".."))
        second->setSelected(false);
}

void reselect(Forms::ListView *lv, int index)
{
    if (!lv || index < 1 || index > lv->ListItems().Count())
        return;
    Forms::ListItem *item = lv->ListItems().Item(index);
    lv->setSelectedItem(item);
    item->setSelected(true);
}

} // namespace CopyRun

void ShellPanels::connectCopy() {}

void ShellPanels::cmdAdd2_3_Click()
{
    if (list(3) && list(3)->isVisibleTo(&m_form))
        Copy(2, 3, false);
    else
        QApplication::beep();
}

void ShellPanels::KeyCopy(const KeyCommandContext &c)
{
    CopiedMembers.clear();
    CopiedSources.clear();
    const int a = c.index;
    if (a < 1 || a > 4)
        return;
    std::array<PanelCopy::Mode, 5> modes{};
    for (int n = 1; n <= 4; ++n) {
        const PanelState &ps = panel[size_t(n)];
        modes[size_t(n)] = {ps.ieCache, ps.packNumber, showsFtpSite(n), GetArcFlag(n) != 0};
    }
    const PanelCopy::F5 way = PanelCopy::f5Case(a, c.targetPanel, modes);
    if (way == PanelCopy::F5::FtpUpload) {
        FTP_PutFiles(a, c.targetPanel);
        return;
    }
    // The cache pages belong to their own command; they are not built here.
    if (way == PanelCopy::F5::Nothing || way == PanelCopy::F5::SaveIECache)
        return;
    Forms::ListView *lv = list(a);
    CopyRun::deselectDots(lv);
    const int noted = lv && lv->SelectedItem() ? lv->SelectedItem()->Index() : 0;
    switch (way) {
    case PanelCopy::F5::OutOfArchive:
        copyOutOfArchive(c);
        return;
    case PanelCopy::F5::IntoArchive:
        copyIntoArchive(c);
        CopyRun::reselect(lv, noted);
        return;
    case PanelCopy::F5::BothArchives:
        Boxes::MsgBox(QStringLiteral("Операция не реализована!"));
        return;
    default:
        break;
    }
    if (a == 1)
        Copy(1, 4, false);
    else if (a == 2)
        cmdAdd2_3_Click();
    else if (a == 4)
        Copy(4, 1, false);
    CopyRun::reselect(lv, noted);
}
