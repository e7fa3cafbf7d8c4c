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
