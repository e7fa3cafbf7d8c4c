/*
 * Supplies the settings section for a panel number, and builds a status tip from the folder, work
 * and file counts that the panel's record holds at the time of the call.
 */
#include "Tovrel/panels/PanelState.h"

QString Panels::sectionOf(int panel)
{
    switch (panel) {
    case ViewPanel: return QStringLiteral("MainWindow");
    case QuickLaunchPanel: return QStringLiteral("QuickStWindow");
    case CachePanel: return QStringLiteral("CacheWindow");
    case RightPanel: return QStringLiteral("RightWindow");
    default: return {};
    }
}

QString PanelState::countsTip() const
{
    return QStringLiteral("Папок: ") + QString::number(folderCount) + QStringLiteral("   Рабочих каталогов: ") +
           QString::number(workCount) + QStringLiteral("   Файлов: ") + QString::number(fileCount);
}
