// The objects a user command gets from a panel that shows an archive, and the form of every
// path on its argument list.

#include "Tovrel/main/panels/ShellPanels.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/archives/PanelDeleteArc.h"

#include <QFileInfo>

std::optional<QStringList> ShellPanels::userCommandMembers(int index)
{
    Forms::ListView *lv = list(index);
    if (!lv)
        return QStringList();
    QList<Forms::ListItem *> members;
    for (Forms::ListItem *item : lv->ListItems()) {
        if (!item->Selected())
            continue;
        const QString kind = item->Icon();
        if (kind == QLatin1String("CloseFold") || kind == QLatin1String("CloseFoldHidden"))
            return std::nullopt;
        if (kind == QLatin1String("DirUp") || kind == QLatin1String("Root"))
            continue;
        members << item;
    }
    // Each member in turn becomes the panel's member to extract.
    QStringList out;
    for (Forms::ListItem *item : members) {
        if (!PanelDeleteArc::safeName(item->Text()))
            continue;
        lv->setSelectedItem(item);
        QString extracted;
        if (archives().DeArcSelItem(index, &extracted) && QFileInfo::exists(WinPath::toNative(extracted)))
            out << extracted;
    }
    for (Forms::ListItem *item : members)
        item->setSelected(true);
    return out;
}

QString ShellPanels::userCommandArgument(const QString &path)
{
    const QString native = WinPath::toNative(path);
    return native.startsWith(u'/') ? native : QStringLiteral("./") + native;
}
