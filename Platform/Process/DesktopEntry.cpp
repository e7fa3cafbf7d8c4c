/*
 * Turns the desktop's own settings into programs that can be started. A MIME type goes through
 * defaultApplication, which walks the association lists until one names an installed desktop file;
 * that file is parsed into a DesktopEntry, and splitExec turns its Exec value into a program and
 * arguments. StartTextEditor follows this path to launch an editor through the process layer,
 * while openFailureReason follows it without launching and reports the first step that fails.
 * Nothing is cached: files and environment variables are read again on each call, so a changed
 * setting takes effect at once.
 */
#include "Platform/Process/DesktopEntry.h"

#include "Platform/Core/WinPath.h"

#include "Platform/Process/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Proc {

namespace {

// A desktop file's value: \s \n \t \r \\ as the characters.
QString unescapeValue(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != u'\\' || i + 1 == v.size()) {
            out += c;
            continue;
        }
        // Stepping past the escaped character keeps it from being read again: two backslashes
        // followed by s give a backslash and an s, not a blank.
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        default: out += n; break;  // "\\" and an escape the format does not know: the character
        }
    }
    return out;
}

// The desktop's data folders, the user's first.
QStringList dataFolders()
{
    return QStringList{WinPath::nativeDataHome()} + WinPath::nativeDataDirs();
}

// The order is a priority: callers stop at the first hit, so an entry in the user's folder hides
// one of the same id in a system folder.
QStringList applicationFolders()
{
    QStringList out;
    for (const QString &d : dataFolders())
        out << d + QStringLiteral("/applications");
    return out;
}

// The values of one key of one group of an INI-like file (';' separated lists split).
QStringList listValue(const QString &file, const QString &group, const QString &key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    // At most the first 1 MiB is looked at. The first match ends the search, even when its value
    // is empty; the caller then goes on to its next file.
    for (const QByteArray &raw : f.read(1 << 20).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
            continue;
        }
        const int eq = line.indexOf(u'=');
        // For the key text/plain, the line "text/plain=vim.desktop;kate.desktop;" gives
        // vim.desktop and kate.desktop; the empty piece after the last semicolon is skipped.
        if (inGroup && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// The first of a list of desktop file ids that is installed.
QString firstInstalled(const QStringList &ids)
{
    for (const QString &id : ids) {
        // Lists may still name applications that have been removed, so an id without a file is
        // passed over rather than ending the search.
        const QString file = desktopEntryFile(id.trimmed());
        if (!file.isEmpty())
            return file;
    }
    return {};
}

// The desktop's own lists first ("xfce-mimeapps.list" under XFCE), then the common one.
QStringList mimeappsNames()
{
    QStringList names;
    // The variable may hold several names in order of preference: "ubuntu:GNOME" gives
    // ubuntu-mimeapps.list, gnome-mimeapps.list, then mimeapps.list.
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        names << desktop.toLower() + QStringLiteral("-mimeapps.list");
    names << QStringLiteral("mimeapps.list");
    return names;
}

// The program a command starts, found as the process layer finds programs.
bool programThere(const QString &program)
{
    // A bare name is looked for beside our own executable before the search path.
    return !resolveProgram(program).isEmpty();
}

// Starts program with its arguments, inside the desktop's terminal when asked.
EditorStart startProgram(const QString &program, const QStringList &arguments, bool inTerminal, const QString &folder)
{
    // Checked before the terminal comes into play: a terminal would start well enough even if the
    // program inside it did not exist, and the failure would go unreported.
    if (!programThere(program))
        return {false, program};
    QString start = program;
    QStringList args = arguments;
    if (inTerminal) {
        QStringList terminal = terminalCommand();
        if (terminal.isEmpty())
            return {false, QStringLiteral("x-terminal-emulator (терминал для ") + QFileInfo(program).fileName() + u')'};
        // The terminal becomes the program started, and its remaining words go before the real
        // command: xterm with vim and a file becomes xterm, -e, vim, file.
        start = terminal.takeFirst();
        args = terminal + QStringList{program} + arguments;
    }
    // The process is detached, so success means that it was launched, not that it opened anything.
    // A folder that does not exist also makes the start fail.
    if (StartProgram(start, args, folder.isEmpty() ? QString() : folder) <= 0)
        return {false, QFileInfo(start).fileName()};
    return {true, {}};
}

} // namespace

DesktopEntry parseDesktopEntry(const QByteArray &bytes)
{
    DesktopEntry e;
    bool inGroup = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = line == u"[Desktop Entry]";
            // Once the group has been seen the entry stays valid, whatever groups follow it.
            e.valid = e.valid || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const int eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        // Keys are compared whole, so a translated one such as "Name[de]" does not replace Name.
        // When a key is repeated, the last value stands.
        const QString key = line.left(eq).trimmed();
        const QString value = unescapeValue(line.mid(eq + 1).trimmed());
        static const std::pair<const char16_t *, QString DesktopEntry::*> texts[] = {
            {u"Type", &DesktopEntry::type}, {u"Name", &DesktopEntry::name}, {u"Exec", &DesktopEntry::exec},
            {u"Path", &DesktopEntry::path}, {u"URL", &DesktopEntry::url},   {u"Icon", &DesktopEntry::icon}};
        for (const auto &[name, field] : texts)
            if (key == QStringView(name))
                e.*field = value;
        if (key == u"Terminal")
            e.terminal = value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    return e;
}

DesktopEntry readDesktopEntry(const QString &nativeFile)
{
    QFile f(nativeFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Only the first 1 MiB is parsed.
    return parseDesktopEntry(f.read(1 << 20));
}

// Works in two passes: the text is first cut into words, then field codes are expanded word by
// word, so blanks in a file name or in the entry's name can't split an argument. An unclosed quote
// returns before program and arguments are touched; after that point both have been cleared, even
// when the result is false.
bool splitExec(const QString &exec, const DesktopEntry &entry, const QString &desktopFile, QString &program,
               QStringList &arguments, const QStringList &files)
{
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    auto flush = [&] {
        if (inWord)
            words << word;
        word.clear();
        inWord = false;
    };
    // Field codes are expanded after the split; a quoted argument keeps its percent signs
    // marked so that "%%" and codes inside quotes stay text as the format says.
    QList<bool> wasQuoted;
    // Each word gets its wasQuoted flag when it begins and is added to words when it ends, so both
    // lists keep the same indexes. The second pass relies on this.
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                // The value has already been unescaped once by parseDesktopEntry, so four
                // backslashes in the file arrive here as two and leave one.
                word += exec.at(++i);
            } else {
                word += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            flush();
        } else if (c == u'"') {
            quoted = true;
            // Only the way a word begins counts: in --title="a %c" the word began unquoted, so its
            // %c is still expanded.
            if (!inWord)
                wasQuoted << true;
            // Set by the quote itself, so "" yields an empty argument instead of vanishing.
            inWord = true;
        } else {
            if (!inWord)
                wasQuoted << false;
            inWord = true;
            word += c;
        }
    }
    if (quoted)
        return false;
    flush();
    arguments.clear();
    program.clear();
    for (int w = 0; w < words.size(); ++w) {
        const QString &text = words.at(w);
        if (wasQuoted.value(w)) {
            arguments << text;
            continue;
        }
        // Codes that fill a whole word are handled first, since they may give no argument, one or
        // several; with two files %F adds two arguments, and with none it adds nothing.
        if (text == u"%i") {
            if (!entry.icon.isEmpty())
                arguments << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        if (text == u"%f" || text == u"%u") {
            if (!files.isEmpty())
                arguments << files.first();
            continue;
        }
        if (text == u"%F" || text == u"%U") {
            arguments << files;
            continue;
        }
        if (text.size() == 2 && text.at(0) == u'%' && QStringLiteral("dDnNvm").contains(text.at(1)))
            continue;
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            // A percent sign at the end of a word has no code after it and is kept, as in "100%".
            if (text.at(i) != u'%' || i + 1 == text.size()) {
                out += text.at(i);
                continue;
            }
            // The code is consumed together with its percent sign, so "%%f" becomes the text "%f"
            // and isn't expanded a second time.
            const QChar code = text.at(++i);
            if (code == u'%')
                out += u'%';
            else if (code == u'c')
                out += entry.name;
            else if (code == u'k')
                out += desktopFile;
            // other codes inside a word are dropped
        }
        arguments << out;
    }
    // The program is whatever comes first after expansion. An Exec of just "%f" without files
    // leaves nothing and is refused.
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return false;
    program = arguments.takeFirst();
    return true;
}

QString desktopEntryFile(const QString &id)
{
    if (id.isEmpty() || id.contains(u'/') || !id.endsWith(QLatin1String(".desktop")))
        return {};
    // "a-b-c.desktop" may stand for a/b-c.desktop, a-b/c.desktop or a/b/c.desktop.
    QStringList candidates{id};
    // Replaces one dash at a time, each in a fresh copy of the id; the line after the loop adds
    // the form with all dashes replaced.
    for (int i = id.indexOf(u'-'); i > 0; i = id.indexOf(u'-', i + 1))
        candidates << QString(id).replace(i, 1, u'/');
    candidates << QString(id).replace(u'-', u'/');
    // Folders are the outer loop, so any spelling found in an earlier folder wins over the exact
    // id in a later one.
    for (const QString &folder : applicationFolders())
        for (const QString &c : std::as_const(candidates))
            if (QFileInfo(folder + u'/' + c).isFile())
                return folder + u'/' + c;
    return {};
}

bool isInstalledDesktopEntry(const QString &nativeFile)
{
    // Both sides are compared with links and ".." resolved, so a link is judged by the place it
    // points to. A file that does not exist has no canonical path and counts as not installed.
    const QString file = QFileInfo(nativeFile).canonicalFilePath();
    if (file.isEmpty())
        return false;
    for (const QString &folder : applicationFolders()) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps a sibling such as /usr/share/applications-old from passing as
        // /usr/share/applications.
        if (!root.isEmpty() && file.startsWith(root + u'/'))
            return true;
    }
    return false;
}

QString defaultApplication(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return {};
    QStringList lists;
    const QStringList config = QStringList{WinPath::nativeConfigHome()} + WinPath::nativeConfigDirs();
    // Every file name is tried in one folder before the next folder, so the user's plain
    // mimeapps.list comes before a system folder's desktop-specific one.
    for (const QString &folder : config + applicationFolders())
        for (const QString &name : mimeappsNames())
            lists << folder + u'/' + name;
    for (const QString &folder : applicationFolders())
        lists << folder + QStringLiteral("/defaults.list");
    for (const QString &list : std::as_const(lists)) {
        const QString found = firstInstalled(listValue(list, QStringLiteral("Default Applications"), mimeType));
        if (!found.isEmpty())
            return found;
    }
    // The cache says which applications can handle a type, not which one was chosen, so it is
    // asked only after all the lists have failed.
    for (const QString &folder : applicationFolders()) {
        const QString found = firstInstalled(listValue(folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QStringList terminalCommand()
{
    const QString terminal = qEnvironmentVariable("TERMINAL").trimmed();
    if (!terminal.isEmpty()) {
        // One word takes "-e" before the command, as the desktop's opener gives it; a command
        // of several words is used as it stands.
        QStringList words = QProcess::splitCommand(terminal);
        // A $TERMINAL whose program can't be found is ignored, and the standard terminal is tried
        // instead.
        if (!words.isEmpty() && programThere(words.first())) {
            if (words.size() == 1)
                words << QStringLiteral("-e");
            return words;
        }
    }
    const QString standard = QStringLiteral("x-terminal-emulator");
    return programThere(standard) ? QStringList{standard, QStringLiteral("-e")} : QStringList();
}

EditorStart StartTextEditor(const QString &nativeFile)
{
    const QString app = defaultApplication(QStringLiteral("text/plain"));
    if (!app.isEmpty()) {
        const DesktopEntry e = readDesktopEntry(app);
        QString program;
        QStringList arguments;
        if (e.valid && e.type == u"Application" && splitExec(e.exec, e, app, program, arguments, {nativeFile})) {
            // An Exec line that names no file gets it at its end, as the desktop's opener does.
            if (!arguments.contains(nativeFile))
                arguments << nativeFile;
            // This result is final: if the chosen application does not start, the failure is
            // reported and VISUAL and EDITOR are not tried.
            return startProgram(program, arguments, e.terminal, e.path);
        }
    }
    QString editor = qEnvironmentVariable("VISUAL").trimmed();
    if (editor.isEmpty())
        editor = qEnvironmentVariable("EDITOR").trimmed();
    QStringList words = QProcess::splitCommand(editor);
    if (words.isEmpty())
        return {false, QStringLiteral("текстового редактора (нет программы для text/plain, VISUAL и EDITOR не заданы)")};
    const QString program = words.takeFirst();
    // The variable may carry options, which stay ahead of the file: "vim -R" gives vim, -R, file.
    // The editor is run in the terminal because nothing here tells whether it has a window of its
    // own.
    return startProgram(program, words + QStringList{nativeFile}, true, {});
}

QString openFailureReason(const QString &target)
{
    // At least two characters are required before the colon, so a drive such as "C:" is not taken
    // for a scheme.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = scheme.match(target);
    // An existing file whose name merely looks like an address, such as "notes:1.txt", is treated
    // as a file.
    const bool address = m.hasMatch() && !QFileInfo::exists(target);
    const QString type = address ? QStringLiteral("x-scheme-handler/") + m.captured(1).toLower()
                         : QFileInfo(target).isDir() ? QStringLiteral("inode/directory")
                                                     : QMimeDatabase().mimeTypeForFile(target).name();
    const QString app = defaultApplication(type);
    if (app.isEmpty())
        return QStringLiteral("Для файлов типа ") + type + QStringLiteral(" не выбрана программа.");
    const DesktopEntry e = readDesktopEntry(app);
    const QString name = e.name.isEmpty() ? QFileInfo(app).fileName() : e.name;
    QString program;
    QStringList arguments;
    // No files are passed, since only the program's name is needed here; file codes simply drop
    // out.
    if (!e.valid || !splitExec(e.exec, e, app, program, arguments))
        return QStringLiteral("Программа ") + name + QStringLiteral(" для файлов типа ") + type +
               QStringLiteral(" не описана как приложение (") + app + u')';
    if (!programThere(program))
        return QStringLiteral("Программа ") + name + QStringLiteral(" (") + program + QStringLiteral(") не найдена.");
    if (e.terminal && terminalCommand().isEmpty())
        return QStringLiteral("Программа ") + name +
               QStringLiteral(" работает в терминале, а программа терминала x-terminal-emulator не найдена.");
    // Reached when the application, its program and any terminal it needs were all found, so what
    // remains is that the program itself did not open the target.
    return QStringLiteral("Программа ") + name + QStringLiteral(" (") + program + QStringLiteral(") не открыла его.");
}

} // namespace Proc
