/*
 * Starts plan targets and answers a plan window's requests without the shell. The default
 * ExecuteEx ignores window state and panel and passes the path to LaunchFile, which resolves
 * shortcuts through cShell first. StandaloneHost replies from fields filled beforehand and logs
 * navigation and project choices.
 */
#include "Tovrel/projects/plans/PlanHost.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/Process.h"
#include "Quenta/cShell.h"

bool PlanHost::ExecuteEx(const QString &filePath, int, int)
{
    return LaunchFile(filePath);
}

bool LaunchFile(const QString &filePath)
{
    const QString ext = filePath.section(u'.', -1).toLower();
    if (filePath.contains(u'.') && (ext == u"lnk" || ext == u"pif")) {
        cShell shell;
        QString exe, work, args, icon;
        qint32 iconIdx = 0, show = 1;
        if (shell.GetShellLinkInfo(filePath, exe, work, args, icon, iconIdx, show) == 0)
            return false;
        QString program;
        QStringList arguments;
        // The quotes keep an exe path with spaces in one piece while the arguments are split off;
        // the parsed program name is not used.
        if (!args.isEmpty() && Proc::SplitCommandLine(QLatin1Char('"') + exe + QStringLiteral("\" ") + args, program, arguments))
            return Proc::StartProgram(exe, arguments, work) > 0;
        if (Proc::resolveProgram(exe).isEmpty())
            return Proc::ShellOpen(exe, work);
        return Proc::StartProgram(exe, {}, work) > 0;
    }
    const int slash = filePath.lastIndexOf(u'\\');
    return Proc::ShellOpen(filePath, slash > 0 ? filePath.left(slash) : QString());
}

void StandaloneHost::Navigate(const QString &path, const QString &t, int panel, int work)
{
    log << QStringLiteral("Navigate:%1|%2|%3|%4").arg(path, t).arg(panel).arg(work);
}

int StandaloneHost::FindPanelItem(const QString &text, int start, QString &iconKey)
{
    // The start index is inclusive, so a search for the next match passes the last result plus
    // one.
    for (int i = std::max(1, start); i <= panelTexts.size(); ++i)
        if (panelTexts[i - 1] == text) {
            iconKey = panelKeys.value(i - 1);
            return i;
        }
    return 0;
}

bool StandaloneHost::SelectProject(ProjectChoice &choice)
{
    log << QStringLiteral("SelectProject:%1:%2").arg(choice.Action).arg(choice.Path);
    if (!choiceConfirmed)
        return false;
    const int action = choice.Action;
    // The preset answer replaces every field, so the caller's Action is saved and put back.
    choice = nextChoice;
    choice.Action = action;
    return true;
}
