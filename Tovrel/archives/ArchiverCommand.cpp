/*
 * Builds external archiver commands from a stored record and runs them. The pack and extract
 * builders lay out arguments in one order: stored switches, the archive in native form, then the
 * names with forward slashes. run starts the finished command and judges it by exit code. Both
 * builders leave successCodes at its default of 0 alone, so a caller that accepts the warning code
 * of kind 2 has to assign successCodesOf(2) before run.
 */
#include "Tovrel/archives/ArchiverCommand.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/Process.h"

#include <QRegularExpression>
#include <algorithm>

QString ArchiverCommand::commandLine() const
{
    return Proc::JoinCommandLine(program, arguments);
}

bool ArchiverCommand::run(const std::function<bool()> &stop, int *exitCode) const
{
    // Starts at -1, which neither list of successCodesOf holds.
    int code = -1;
    const bool ended = Proc::RunAndWait(program, arguments, workingFolder, show, stop, -1, &code);
    if (exitCode)
        *exitCode = code;
    // Both conditions count: a wait that was cut short fails whatever code holds.
    return ended && successCodes.contains(code);
}

QStringList ArchiverCommand::switches(const QString &keys)
{
    if (keys.trimmed().isEmpty())
        return {};
    return Proc::SplitParameters(keys);
}

bool ArchiverCommand::isSafeMemberPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u'\\') || path.startsWith(u'/'))
        return false;
    // Refuses C:\x as well as the drive-relative C:x, which has no leading separator.
    if (path.size() >= 2 && path.at(1) == u':')
        return false;
    static const QRegularExpression sep(QStringLiteral("[\\\\/]"));
    // Splitting at both separators finds mixed forms: a/..\b gives a, .. and b and is refused.
    // Empty parts from a doubled separator pass.
    for (const QString &part : path.split(sep)) {
        // Trimmed so that dots padded with blanks are refused too.
        const QString p = part.trimmed();
        if (p == QLatin1String("..") || p == QLatin1String("."))
            return false;
    }
    return true;
}

ArchiverCommand ArchiverCommand::pack(const ArchiverRecord &r, bool selfExtracting, const QString &archivePath,
                                      const QStringList &entries, const QString &workingFolder, int show)
{
    ArchiverCommand c;
    c.program = r.PackPath;
    c.arguments = switches(r.PackKeys);
    if (selfExtracting)
        c.arguments += switches(r.SFXKey);
    c.arguments << WinPath::toNative(archivePath);
    // A name that begins with "-" must not be read as a switch: the packers stop reading
    // switches at "--".
    if (std::any_of(entries.begin(), entries.end(), [](const QString &e) { return e.startsWith(u'-'); }))
        c.arguments << QStringLiteral("--");
    for (const QString &e : entries)
        c.arguments << QString(e).replace(u'\\', u'/');
    c.workingFolder = workingFolder;
    c.show = show;
    return c;
}

ArchiverCommand ArchiverCommand::extract(const ArchiverRecord &r, bool withFolders, const QString &archivePath,
                                         const QStringList &members, const QString &workingFolder, int show)
{
    // The extractors know no "--": a member that begins with "-" would be read as a switch.
    for (const QString &m : members)
        if (!isSafeMemberPath(m) || m.startsWith(u'-'))
            Vb::raise(Vb::errInvalidProcedureCall, {}, QStringLiteral("Недопустимое имя в архиве: ") + m);
    // Reached only when every member passed, so a refused name yields no command at all.
    ArchiverCommand c;
    c.program = r.UnPackPath;
    c.arguments = switches(withFolders ? r.UnpackKeysFullPath : r.UnPackKeys);
    c.arguments << WinPath::toNative(archivePath);
    for (const QString &m : members)
        c.arguments << QString(m).replace(u'\\', u'/');
    c.workingFolder = workingFolder;
    c.show = show;
    return c;
}

QList<int> ArchiverCommand::successCodesOf(int kind)
{
    return kind == 2 ? QList<int>{0, 1} : QList<int>{0};
}
