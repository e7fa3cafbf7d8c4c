/*
 * Gives the same answers for every panel: Navigate returns 0, both path getters an empty string,
 * the template is *.* and the work number -1.
 */
#include "Tovrel/panels/ShellPanels.h"

// Listing of panels 1 and 4.

int ShellPanels::Navigate(QString, QString, int, int, const QString &, const ShellHelpers::PathCollection &) { return 0; }
QString ShellPanels::Get_Path(int) const { return {}; }
QString ShellPanels::Get_Path2(int) { return {}; }
QString ShellPanels::Get_Template(int) const { return QStringLiteral("*.*"); }
qint32 ShellPanels::Get_WorkNumber(int) const { return -1; }
void ShellPanels::FindTwoDots(int) {}
void ShellPanels::AntiThreeDots(int) {}
void ShellPanels::NavSubPrj(const QString &, Forms::ListView *) {}
