#pragma once
// Small readers of a panel row in its list view, shared by the panels' window sources and the
// commands that act on a selection.

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/panels/PanelState.h"

#include <QString>
#include <QStringList>

namespace PanelRows {

// Kind keys of rows that open as a folder of the panel.
inline bool isFolderKind(const QString &kind)
{
    return kind == QLatin1String("CloseFold") || kind == QLatin1String("DirUp") || kind == QLatin1String("Root") ||
           kind == QLatin1String("CloseFoldHidden");
}

// Archives the panels open as folders.
inline bool isArchiveExtension(const QString &ext)
{
    static const QStringList kinds{QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("arj"), QStringLiteral("cab")};
    return kinds.contains(ext.toLower());
}

inline int numberOf(const QString &text)
{
    return QuentaSettings::iniNumber(text);
}

// SubItems(j), empty when the list has no such column.
inline QString subText(Forms::ListView *lv, Forms::ListItem *item, int j)
{
    return j < lv->ColumnHeaders().Count() ? item->SubItems(j) : QString();
}

// A panel row as the file operations and drags read it.
inline PanelFileOp::Row rowOf(Forms::ListView *lv, Forms::ListItem *item)
{
    PanelFileOp::Row r;
    r.kind = item->Icon();
    r.smallKind = item->SmallIcon();
    r.text = item->Text();
    r.type = subText(lv, item, Panels::ColType);
    r.altNumber = numberOf(subText(lv, item, Panels::ColAlt));
    r.tableIndex = numberOf(subText(lv, item, Panels::ColNewName));
    r.toolTip = item->ToolTipText();
    r.tag = item->Tag();
    return r;
}

} // namespace PanelRows
