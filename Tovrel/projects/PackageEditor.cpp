/*
 * Edits a package, a numbered list of steps kept in a "package*.dat" file, and runs it.
 * ReadPackage fills the step list and cmdSave_Click writes it back, while PackMenu lists the
 * package files of the current folder. Run walks the steps from the selected one, and runStep
 * carries out one step and may move the position. Step positions count from 1, and jump targets
 * are stored as text in the step values, so a change of the list has to be followed by a
 * correction of these references. The view learns of changes through signals.
 */
#include "Tovrel/projects/PackageEditor.h"

#include "Tovrel/projects/PackageHost.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Process/CommandLine.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/HelpPages.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <cmath>

namespace Pkg {

namespace {

// The thirteen built-in pictures; an application key equal to one of them gets a "." added.
bool isReservedKey(const QString &key)
{
    // An empty key counts as reserved as well, so appKey turns "" into ".".
    static const QStringList reserved = {
        QStringLiteral("Package"), kMsgbox, kGoto, QStringLiteral("Critical"), QStringLiteral("Exclamation"),
        QStringLiteral("Question"), QStringLiteral("Information"), kExit, kPause, kSelector, kEnd, kNop, kSelect};
    return key.isEmpty() || reserved.contains(key);
}

// The kind of a step selects both its picture and what runStep does with it. The added dot keeps
// an application with such a name from being run as a built-in step: "Package" becomes "Package.".
QString appKey(const QString &key)
{
    return isReservedKey(key) ? key + QLatin1Char('.') : key;
}

// Hidden and system files are listed too. The order is by text, without regard to case, so
// "package10.dat" comes before "package2.dat".
QStringList packageFiles(const QString &folder)
{
    QDir dir(WinPath::toNative(folder));
    // An empty path has to be refused explicitly, because Qt takes an empty QDir for the current
    // directory.
    if (folder.isEmpty() || !dir.exists())
        return {};
    dir.setNameFilters({QStringLiteral("package*.dat")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString &native : dir.entryList())
        names << WinPath::nameFromNative(native);
    return names;
}

// A folder with this name counts as no file.
bool fileExists(const QString &windowsPath)
{
    const QFileInfo fi(WinPath::toNative(windowsPath));
    return fi.exists() && fi.isFile();
}

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

} // namespace

// "C:\Work\a.dat" gives "C:\Work". "C:\a.dat" gives "C:\" with its backslash, because "C:" alone
// would mean the drive's current folder. A path without a backslash gives an empty text.
QString parentFolder(const QString &path)
{
    const int i = int(path.lastIndexOf(QLatin1Char('\\')));
    if (i < 0)
        return {};
    QString r = path.left(i);
    if (r.size() == 2 && r[1] == QLatin1Char(':'))
        r += QLatin1Char('\\');
    return r;
}

// Without a backslash the search gives -1 and the whole text is returned; a path that ends in a
// backslash gives an empty title, which addApplication checks for.
QString fileTitle(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

bool isProgramPath(const QString &path)
{
    return cQuenta::instance().Ext_file(path).toLower() == QLatin1String("exe") || Proc::isProgramFile(WinPath::toNative(path));
}

PackageEditor::PackageEditor(QObject *parent) : QObject(parent), m_captions(PackageList::applicationCaptions()) {}

// --- Package file -------------------------------------------------------------------------

void PackageEditor::ClearListview()
{
    // Steps and icons go together, because the kinds of application steps are keys into the icon
    // table. Title, comments and file name are left to the caller.
    m_list.clear();
    m_appIcons.clear();
    emit listChanged();
}

// The first picture under a key stays; a later one for the same key is ignored, as is a null
// image.
void PackageEditor::addAppIcon(const QString &key, const QImage &image)
{
    if (!image.isNull() && !m_appIcons.contains(key))
        m_appIcons.insert(key, image);
}

// The key joins the step's name and its icon number: name "calc" with value 5 = "0" gives
// "calc.0". Steps with the same key share one picture, so the file is read once.
void PackageEditor::giveApplicationIcon(PackageStep &step)
{
    const QString key = appKey(step.v(5).isEmpty() ? step.name : step.name + QLatin1Char('.') + step.v(5));
    if (m_appIcons.contains(key)) {
        step.kind = key;
        return;
    }
    const QString iconFile = step.v(4).isEmpty() ? step.v(2) : step.v(4);
    QImage image;
    const qint64 number = roundEven(num(step.v(5)));
    if (!iconFile.isEmpty()
        && cQuenta::instance().Icon_Extract2(iconFile, image, IconSize::Icon32, qint32(number), false, true)
        && !image.isNull()) {
        m_appIcons.insert(key, image);
        step.kind = key;
    } else {
        // An empty kind matches none of the built-in kinds, so runStep still treats the step as an
        // application; it merely has no picture.
        step.kind.clear();
    }
}

// Replaces the package on view by the one in the file. A missing file returns at once, without a
// message and without touching the current package. In the other cases the folder and file name
// are taken over before the status is known, so after a refused file they name it while the old
// steps may still be on view; the protected path then keeps a save from overwriting it.
PackageFile::Status PackageEditor::ReadPackage(const QString &path)
{
    if (!fileExists(path)) {
        m_lastRead = PackageFile::Missing;
        return m_lastRead;
    }
    folderPath = parentFolder(path);
    FName = fileTitle(path);
    PackageData data;
    const PackageFile::Status status = PackageFile::read(path, data);
    m_lastRead = status;
    quint8 *version[4] = {&v1, &v2, &v3, &v4};
    // Copies as many version parts as were read; the others keep their former values.
    for (int i = 0; i < data.versionRead; ++i)
        *version[i] = data.version[i];
    // A damaged file is loaded as far as its records go; with other failures the list stays as it
    // was.
    if (status == PackageFile::Ok || status == PackageFile::Damaged) {
        ClearListview();
        if (data.hasTitle) {
            PackTitle = data.title;
            if (!PackTitle.isEmpty())
                setCaption(PackTitle);
        }
        if (data.hasComments) {
            Comments = data.comments;
            emit commentsChanged();
        }
        int i = 0;
        for (const FileRecord &r : data.records) {
            ++i;
            PackageStep step = r.step;
            // The name alone does not settle an application's picture: its icon file and number
            // are values 4 and 5, so a record with fewer values keeps the kind it came with.
            if (r.valuesRead >= 5) {
                bool isApp = false;
                step.kind = kindOfKeyword(r.keyword, &isApp);
                if (isApp)
                    giveApplicationIcon(step);
            }
            m_list.append(step);
            // The selection is made as soon as its step exists; a stored number beyond the records
            // selects nothing here.
            if (i == data.selected)
                m_list.select(i);
        }
        emit listChanged();
    }
    // At most one of the two paths is set: the damaged one asks for a backup at the next save, the
    // protected one forbids saving. A file read without trouble clears both.
    m_damagedPath = status == PackageFile::Damaged ? path : QString();
    m_protectedPath = status == PackageFile::Ok || status == PackageFile::Damaged ? QString() : path;
    if (status != PackageFile::Ok) {
        QString text = PackageFile::statusText(status) + QStringLiteral("\r\n") + path;
        if (!m_protectedPath.isEmpty())
            text += QStringLiteral("\r\nФайл не будет перезаписан.");
        Boxes::MsgBox(text, Boxes::vbExclamation, QStringLiteral("Пакет"));
    }
    return status;
}

void PackageEditor::addBackupOfDamaged(const QString &path)
{
    // The first save over a damaged file keeps the damaged original beside it: the steps
    // after the damage were never loaded and would be lost.
    if (m_damagedPath.isEmpty() || !WinPath::samePath(m_damagedPath, path))
        return;
    const QString native = WinPath::toNative(path);
    const QString backup = native + QStringLiteral(".bad");
    // QFile::copy does not overwrite, so an older backup has to go first.
    QFile::remove(backup);
    if (QFile::copy(native, backup))
        Files::setNativeAttributes(backup, Files::vbHidden);
    // Forgetting the path limits this to one save; a later one would otherwise replace the backup
    // with the file already rewritten.
    m_damagedPath.clear();
}

// The protection concerns one path and ends with the next ReadPackage that finds its file.
bool PackageEditor::isProtected(const QString &path) const
{
    return !m_protectedPath.isEmpty() && WinPath::samePath(m_protectedPath, path);
}

bool PackageEditor::SavePackage(const QString &path)
{
    // A file that is no package of this format keeps its contents: the steps on view are
    // another package's.
    if (isProtected(path))
        return false;
    // Asked before writing, because afterwards the file exists in either case. The menu is rebuilt
    // here just for a file that is new in the folder.
    const bool existed = fileExists(path);
    // The backup copies the file on disk, so it must precede the write.
    addBackupOfDamaged(path);
    const QByteArray image = PackageFile::build(PackTitle, Comments, qint16(m_list.selected()), m_list.steps());
    QString error;
    if (!PackageFile::write(path, image, &error)) {
        Boxes::MsgBox(QStringLiteral("Пакет не сохранён: ") + path + QStringLiteral("\r\n") + error,
                      Boxes::vbExclamation, QStringLiteral("Пакет"));
        return false;
    }
    if (!existed)
        PackMenu();
    return true;
}

QString PackageEditor::packagePath() const
{
    return join(folderPath, FName);
}

// Writes the package if it has steps and deletes its file if it has none. Every caller that may
// hold an empty list has to reckon with the deletion: mnuNew_Click and mnuFolder_Click check the
// count first, while closing the window or opening another package from the menu does not.
void PackageEditor::cmdSave_Click()
{
    PackageHost &host = packageHost();
    if (!host.mainWindowLoaded())
        return;
    // The panel is updated when it shows this very folder and is not busy.
    const bool onView = WinPath::samePath(host.viewFolder(), folderPath) && !folderPath.isEmpty()
                        && !host.viewPanelBusy();
    if (m_list.count() >= 1) {
        const QFileInfo folder(WinPath::toNative(folderPath));
        if (!folderPath.isEmpty() && folder.isDir()) {
            // A package without a file name gets a free one in its folder now, at its first save.
            if (FName.isEmpty()) {
                int start = 0;
                FName = FreePackageFileName(folderPath, start);
            }
            SavePackage(packagePath());
        }
        if (onView)
            host.showPackageItem(FName, PackTitle, Comments);
        focusList();
        // Rebuilt after a save of an existing file as well, since the title shown in the menu may
        // have changed.
        PackMenu();
    } else if (!FName.isEmpty() && fileExists(packagePath()) && !isProtected(packagePath())) {
        QFile::remove(WinPath::toNative(packagePath()));
        if (onView)
            host.removePackageItem(FName);
        // The up-down value counts from 1 and the name list from 0, hence the subtraction.
        // PackMenu below then reads the folder again.
        if (upDownValue >= 1 && upDownValue <= FileNames.size())
            FileNames.removeAt(upDownValue - 1);
        if (upDownMax > 1)
            --upDownMax;
        PackMenu();
    }
}

// Appends each line of a text file as a step that has just a name; steps already in the list stay.
// A file that cannot be opened changes nothing.
void PackageEditor::ReadBat(const QString &path)
{
    QFile f(WinPath::toNative(path));
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString text = CodePage::fromAnsi(f.readAll());
    // The pair has to be replaced before the single line feed. In the other order "a\r\nb" would
    // become "a\r\rb" and give an empty step between the two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\r'));
    // A final line end leaves one empty piece, which is no line; empty lines inside the text do
    // become steps.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines) {
        PackageStep s;
        s.name = line;
        m_list.append(s);
    }
    emit listChanged();
}

// --- Runner ---------------------------------------------------------------------------------

void PackageEditor::setCaption(const QString &caption)
{
    m_caption = caption;
    emit captionChanged();
}

void PackageEditor::applyEditMode()
{
    emit editModeChanged(m_editFlag);
}

void PackageEditor::hideWindow()
{
    m_hidden = true;
    emit hideRequested();
}

void PackageEditor::selectStep(int position)
{
    m_list.select(position);
    emit listChanged();
}

void PackageEditor::cmdExe_Click()
{
    run();
}

// Does not interrupt a step by force: it sets the flag that run and the pause loop look at when
// they next come round. Clearing AutoCloseFlag keeps the window open when the run then ends.
void PackageEditor::cmdStop_Click()
{
    m_editFlag = true;
    applyEditMode();
    AutoCloseFlag = false;
    emit pointerChanged(0);
    focusList();
}

// Uses what cmdAnalyse left in the flags and in stNumber, so it belongs after the command line and
// the package have been read. A start number outside the list leaves the selection alone.
// Minimising comes before run, which returns only when the package has ended.
void PackageEditor::Prepare()
{
    if (m_list.count() > 0 && stNumber >= 1 && stNumber <= m_list.count())
        selectStep(stNumber);
    if (AutoStartFlag) {
        if (HideFlag)
            emit minimiseRequested();
        run();
    }
}

// Leaves j one before the target, because run adds 1 after each step: target 5 selects step 4 and
// sets j to 4, so step 5 runs next. Target 1 sets j to 0 but selects step 1, as there is no step 0
// to select. A target outside the list ends the run.
PackageEditor::StepOutcome PackageEditor::jumpTo(double target, int &j)
{
    const qint64 t = roundEven(target);
    if (t >= 2 && t <= m_list.count()) {
        selectStep(int(t - 1));
        j = int(t - 1);
        return Next;
    }
    if (t == 1) {
        selectStep(1);
        j = 0;
        return Next;
    }
    return EndRun;
}

// Runs from the selected step, or from the first when none is selected. Events are handled during
// the run, so the stop command, edits and even a second run can happen in the middle of it. A
// second run sets m_editFlag when it ends, which also stops the outer one at its next check.
void PackageEditor::run()
{
    ++m_runDepth;
    m_editFlag = false;
    applyEditMode();
    const int n = m_list.count();
    bool failed = false;
    if (n > 0) {
        emit pointerChanged(11);
        int j = m_list.selected() >= 1 ? m_list.selected() : 1;
        qint64 steps = 0;
        for (;;) {
            // After a stop the selection goes to the step that would have been next, so that a new
            // run continues there.
            if (m_editFlag) {
                if (j > 1 && m_list.inRange(j))
                    selectStep(j);
                focusList();
                break;
            }
            // The count n was taken at the start; this test catches a list that has become shorter
            // since then.
            if (!m_list.inRange(j)) {
                failed = true;
                break;
            }
            setCaption(QStringLiteral("Пакет [") + m_list.at(j).name + QLatin1Char(']'));
            const StepOutcome outcome = runStep(j);
            if (outcome == Failed) {
                failed = true;
                break;
            }
            if (outcome == EndRun)
                break;
            ++j;
            if (j > n)
                break;
            // Jumps, selectors and empty steps never wait: a cycle of them still lets the
            // stop command through.
            if (++steps % 64 == 0)
                Vb::DoEvents();
        }
        // With rFlag a run that did not fail leaves the first step selected, so the next one
        // starts from the beginning.
        if (!failed && rFlag && m_list.count() > 0)
            selectStep(1);
    }
    setCaption(QStringLiteral("Пакет"));
    m_editFlag = true;
    applyEditMode();
    emit pointerChanged(0);
    --m_runDepth;
    // A failed run returns before the automatic close, so the window stays open at the place of
    // the failure.
    if (failed)
        return;
    // The package is saved while the window still counts as open, and hidden afterwards.
    if (AutoCloseFlag) {
        cmdSave_Click();
        hideWindow();
    } else {
        focusList();
    }
}

// Carries out step j and says how the run goes on. Next means that run adds 1 to j, so a branch
// that wants to continue at step x sets j to x - 1. A value that should be a whole number and is
// not gives Failed.
PackageEditor::StepOutcome PackageEditor::runStep(int &j)
{
    // A copy, not a reference: message boxes, dialogs and waiting let events through, and these
    // may change the list.
    const PackageStep step = m_list.at(j);
    const QString &kind = step.kind;
    double code = 0;
    if (kind == kMsgbox) {
        double set = 0, def = 0, icon = 0;
        if (!wholeNumber(step.v(5), &set) || !wholeNumber(step.v(4), &def) || !wholeNumber(step.v(6), &icon))
            return Failed;
        // Packs the button set, default button and icon into one style number. Button set 4,
        // default 1 and icon 2 give 4 | 256 | 32 = 292.
        const int style = int(roundEven(set)) | int(roundEven(def) * 256) | int(roundEven(icon) * 16);
        const int answer = Boxes::MsgBox(step.v(7), style, step.name);
        // Turns the answer into the place of the button, 1 to 3, which is also the number of the
        // value that holds its jump target. The place depends on the set: Cancel is third after
        // Yes and No (set 3) but otherwise second, and Retry is second after Abort (set 2) but
        // otherwise first.
        int button = 1;
        switch (answer) {
        case Boxes::vbCancel: button = (set == 3) ? 3 : 2; break;
        case Boxes::vbRetry: button = (set == 2) ? 2 : 1; break;
        case Boxes::vbIgnore: button = 3; break;
        case Boxes::vbNo: button = 2; break;
        default: button = 1; break;
        }
        double t = num(step.v(button));
        // A target that is a selector means the branch below it, so the run enters one step later;
        // landing on the selector itself would jump on to the next one. A target of 0 means the
        // step after the question.
        if (m_list.inRange(roundEven(t)) && t == std::floor(t) && m_list.at(int(t)).kind == kSelector)
            t = t + 1;
        else if (t == 0)
            t = j + 1;
        return jumpTo(t, j);
    }
    if (kind == kGoto || kind == kSelector) {
        const double t = num(step.v(1));
        // A step that names itself as its target would repeat without end. A selector reached in
        // the normal flow marks the end of the branch above it, and its link leads to the next
        // selector and so on to the end step.
        if (t == j) {
            Boxes::MsgBox(QStringLiteral("Ошибка: Ссылка на себя!"), Boxes::vbCritical | Boxes::vbOKOnly);
            return EndRun;
        }
        return jumpTo(t, j);
    }
    if (kind == kExit)
        return EndRun;
    if (kind == kEnd || kind == kNop)
        return Next;
    if (kind == kPause) {
        double tenths = 0;
        if (!wholeNumber(step.v(1), &tenths))
            return Failed;
        const qint64 start = QDateTime::currentSecsSinceEpoch();
        // The value is in tenths of a second, but the clock counts whole seconds. A value of 25
        // allows differences up to 2.5, so the wait ends when the difference reaches 3. A value of
        // 0 waits until the clock's second changes.
        while (double(QDateTime::currentSecsSinceEpoch() - start) <= tenths / 10.0) {
            Vb::DoEvents();
            if (m_editFlag) {
                if (j > 1)
                    selectStep(j);
                focusList();
                return EndRun;
            }
            // The short sleep keeps the loop from using a whole processor while events are still
            // handled about every 10 milliseconds.
            QThread::msleep(10);
        }
        return Next;
    }
    if (kind == kSelect) {
        double first = 0;
        if (!wholeNumber(step.v(1), &first))
            return Failed;
        qint64 s = roundEven(first);
        if (!m_list.inRange(s))
            return EndRun;
        // A dialog whose link leads straight to an end step has no options, so it is passed over
        // without being shown.
        if (m_list.at(int(s)).kind == kEnd)
            return Next;
        if (m_list.at(int(s)).kind != kSelector)
            return EndRun;
        QStringList options, pictures;
        int d = 1;
        const qint64 wanted = roundEven(num(step.v(4)));
        // Follows the links from selector to selector and collects one option for each. The guard
        // stops after as many options as the list has steps, so links that form a circle cannot
        // hold the run here.
        for (int guard = 0; m_list.inRange(s) && m_list.at(int(s)).kind == kSelector && guard < m_list.count();
             ++guard) {
            const PackageStep &sel = m_list.at(int(s));
            const int k = int(options.size()) + 1;
            // The default counts options from 1; a number that no option has leaves the first one
            // as default.
            if (wanted == k)
                d = k;
            options << (sel.v(7).isEmpty() ? sel.name : sel.v(7));
            // An option shows the picture of the first step in its branch, the one right after its
            // selector.
            pictures << (s < m_list.count() ? m_list.at(int(s) + 1).kind : QString());
            double next = 0;
            if (!wholeNumber(sel.v(1), &next))
                return Failed;
            s = roundEven(next);
        }
        QVariantMap args;
        args[QStringLiteral("caption")] = step.name;
        args[QStringLiteral("prompt")] = step.v(7).isEmpty() ? step.name : step.v(7);
        args[QStringLiteral("options")] = options;
        args[QStringLiteral("pictures")] = pictures;
        // The pictures of application steps travel with the keys; the built-in ones the dialog has.
        QVariantMap images;
        for (const QString &key : pictures)
            if (m_appIcons.contains(key))
                images.insert(key, m_appIcons.value(key));
        args[QStringLiteral("images")] = images;
        args[QStringLiteral("default")] = d;
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelect"), args);
        // An answer without this entry counts as cancelled.
        const bool cancel = answer.value(QStringLiteral("Cancel"), true).toBool();
        if (!cancel) {
            const int c = answer.value(QStringLiteral("optNumber"), d).toInt();
            qint64 pos = j;
            // Follows as many links as the number chosen, starting at the dialog step. With the
            // dialog at 4 linked to 5, and selector 5 linked to 8, option 2 goes from 4 to 5 to 8.
            // Then j is 8, and the run continues with step 9, the first of that branch.
            for (int i = 0; i < c; ++i) {
                if (!m_list.inRange(pos) || !wholeNumber(m_list.at(int(pos)).v(1), &code))
                    return Failed;
                pos = roundEven(code);
            }
            if (pos < 0)
                return Failed;
            j = int(pos);
        } else {
            // After a cancel s is the step where the chain of selectors ended, normally the end
            // step, so the run goes on behind the whole dialog.
            if (s < 0)
                return Failed;
            if (s > m_list.count())
                return EndRun;
            j = int(s);
        }
        return Next;
    }
    // An application or document step: the program and its argument list, never a shell line.
    double show = 0;
    if (!wholeNumber(step.v(6), &show))
        return Failed;
    const QString program = Registry::ExpandEnvironmentStrings(step.v(1));
    // A document's path (an argument that is a whole Windows path) reaches the program native.
    QStringList arguments = Proc::SplitParameters(step.v(2));
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:\\\\"));
    for (QString &a : arguments)
        if (drivePath.match(a).hasMatch())
            a = WinPath::toNative(a);
    // Selected before the program starts, so that the view shows the step in progress. A step
    // without a program is passed over and the run goes on.
    selectStep(j);
    focusList();
    if (!program.trimmed().isEmpty())
        packageHost().runStep(program, arguments, step.v(3), int(roundEven(show)),
                              [] { return !packageHost().mainWindowLoaded(); });
    Vb::DoEvents();
    return Next;
}

// Takes the package path and the switches from a command line. The path is the first quoted text,
// else what stands before the first blank, else what stands before the first slash, so
// "C:\p.dat/A" still gives "C:\p.dat". For "C:\My Packs\package1.dat" in quotes, followed by /S:3
// /A, the path comes without its quotes, stNumber is 3 and the run starts by itself. A switch that
// is absent leaves its flag as it was.
void PackageEditor::cmdAnalyse(const QString &commandLine, QString &filePath)
{
    const int quote = int(commandLine.indexOf(QLatin1Char('"')));
    if (quote >= 0) {
        const int close = int(commandLine.indexOf(QLatin1Char('"'), quote + 1));
        filePath = close < 0 ? commandLine.mid(quote + 1) : commandLine.mid(quote + 1, close - quote - 1);
    } else if (commandLine.contains(QLatin1Char(' '))) {
        filePath = commandLine.left(commandLine.indexOf(QLatin1Char(' ')));
    } else if (commandLine.contains(QLatin1Char('/'))) {
        filePath = commandLine.left(commandLine.indexOf(QLatin1Char('/')));
    } else {
        filePath = commandLine;
    }
    // Without a path the application's own folder takes its place, so the result may be a folder
    // and not a file.
    if (filePath.isEmpty()) {
        filePath = cQuenta::instance().AppPath();
        if (filePath.isEmpty())
            filePath = WinPath::fromNative(QCoreApplication::applicationDirPath());
    }
    stNumber = 0;
    const int s = int(commandLine.indexOf(QLatin1String("/S:")));
    // The number is limited to 16 bits before the conversion: 40000 becomes 32767 instead of
    // wrapping to a negative value.
    if (s >= 0)
        stNumber = qint16(std::clamp<qint64>(roundEven(num(commandLine.mid(s + 3))), -32768, 32767));
    if (commandLine.contains(QLatin1String("/A"))) {
        AutoStartFlag = true;
        // An automatic start without a given step begins at step 1.
        if (stNumber == 0)
            stNumber = 1;
    }
    if (commandLine.contains(QLatin1String("/X")))
        AutoCloseFlag = true;
    if (commandLine.contains(QLatin1String("/H")))
        HideFlag = true;
    if (commandLine.contains(QLatin1String("/R")))
        rFlag = true;
}

bool PackageEditor::Form_Activate()
{
    if (FName.isEmpty())
        return false;
    if (m_list.count() > 0)
        ListView1_ItemClick(m_list.selected());
    return true;
}

bool PackageEditor::Form_QueryUnload(bool fromUser)
{
    // Stops a run in progress before saving. When the user closes the window it is hidden and true
    // is returned; otherwise the result is false.
    m_editFlag = true;
    UnloadFlag = true;
    cmdSave_Click();
    if (fromUser) {
        hideWindow();
        return true;
    }
    return false;
}

// --- Package menu and folder ------------------------------------------------------------------

void PackageEditor::PackMenu()
{
    // Builds the menu anew from the files on disk. FileNames and menuCaptions are filled in the
    // same order, so an index serves for both. With no file in the folder the menu is hidden. If
    // the current name is not on disk, as for a package not yet saved, nothing is checked and
    // upDownValue keeps its value.
    FileNames.clear();
    menuCaptions.clear();
    menuChecked = 0;
    const QStringList files = packageFiles(folderPath);
    if (files.isEmpty()) {
        openMenuVisible = false;
        emit menuChanged();
        return;
    }
    for (int i = 0; i < files.size(); ++i) {
        QString title, comments;
        int headerLength = 0;
        ReadPackageHeader(join(folderPath, files[i]), title, comments, headerLength);
        menuCaptions << title + QStringLiteral(" (") + PackageNumberPart(files[i]) + QLatin1Char(')');
        if (files[i].toLower() == FName.toLower()) {
            menuChecked = i + 1;
            upDownValue = i + 1;
        }
        FileNames << files[i];
    }
    upDownMax = int(files.size());
    openMenuVisible = true;
    emit menuChanged();
}

void PackageEditor::mnuOpenPackage_Click(int index)
{
    if (index < 1 || index > FileNames.size())
        return;
    // The name is taken before the save, because cmdSave_Click may rebuild FileNames and the index
    // could then mean another file. For the same reason the checked entry is searched by name
    // afterwards.
    const QString name = FileNames[index - 1];
    cmdSave_Click();
    ReadPackage(join(folderPath, name));
    menuChecked = 0;
    for (int i = 0; i < FileNames.size(); ++i)
        if (FileNames[i].toLower() == name.toLower()) {
            menuChecked = i + 1;
            upDownValue = i + 1;
        }
    emit menuChanged();
    focusList();
    RefreshColumnCaptions();
}

// The value has already moved when this is called. mnuNew_Click raises the maximum without adding
// a caption, so the value can stand one beyond the listed packages; going up to there is taken
// back.
void PackageEditor::UpDown1_Change(bool up)
{
    const int listed = int(menuCaptions.size());
    if (!up) {
        if (listed >= 1 && upDownValue <= listed)
            mnuOpenPackage_Click(upDownValue);
    } else if (upDownValue > listed) {
        --upDownValue;
        emit menuChanged();
    } else if (listed >= 1) {
        mnuOpenPackage_Click(upDownValue);
    }
}

// Saves the current package first, even if the name prompt is then left empty. The new package
// exists in memory alone, and its file appears with the first save that finds steps in it.
void PackageEditor::mnuNew_Click()
{
    if (m_list.count() >= 1)
        cmdSave_Click();
    const QString name =
        Boxes::InputBox(QStringLiteral("Введите имя Пакета"), QStringLiteral("Ввод имени нового Пакета"),
                        QStringLiteral("Пакет"));
    if (name.isEmpty())
        return;
    ClearListview();
    PackTitle = name;
    setCaption(name);
    int start = 0;
    FName = FreePackageFileName(folderPath, start);
    setComments(QString());
    menuChecked = 0;
    FileNames << FName;
    ++upDownMax;
    emit menuChanged();
}

void PackageEditor::mnuFolder_Click()
{
    const QString chosen = packageHost().browseFolder(folderPath, QStringLiteral("Выберите папку, содержащую Пакеты"),
                                                      nullptr);
    if (chosen.isEmpty())
        return;
    const QStringList files = packageFiles(chosen);
    // Saved before folderPath changes, because the save uses it to find the old file.
    if (m_list.count() >= 1)
        cmdSave_Click();
    // Opens the first package of the folder in name order. A folder without packages gets an empty
    // one with a free file name, which is not written yet.
    if (!files.isEmpty()) {
        ReadPackage(join(chosen, files.first()));
    } else {
        folderPath = chosen;
        ClearListview();
        PackTitle = QStringLiteral("Пакет");
        setCaption(PackTitle);
        int start = 0;
        FName = FreePackageFileName(folderPath, start);
        setComments(QString());
    }
    PackMenu();
}

void PackageEditor::mnuProp_Click()
{
    QVariantMap args;
    args[QStringLiteral("txtTitle")] = PackTitle;
    args[QStringLiteral("txtFileName")] = FName;
    args[QStringLiteral("txtFolder")] = folderPath;
    args[QStringLiteral("txtVersion")] = QStringLiteral("%1.%2.%3.%4").arg(v4).arg(v3).arg(v2).arg(v1);
    args[QStringLiteral("txtComments")] = Comments;
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmPackageProp"), args);
    if (!answer.value(QStringLiteral("OKFlag")).toBool())
        return;
    PackTitle = answer.value(QStringLiteral("txtTitle"), PackTitle).toString();
    setCaption(PackTitle);
    setComments(answer.value(QStringLiteral("txtComments"), Comments).toString());
}

void PackageEditor::mnuHelp_Click()
{
    HelpPages::Show(cQuenta::instance().AppPath(), QStringLiteral("Tovrel"), QStringLiteral("Package.htm"));
}

void PackageEditor::mnuExit_Click()
{
    m_editFlag = true;
    UnloadFlag = true;
    cmdSave_Click();
    hideWindow();
}

// Signals real changes alone, so a view that writes back the text it was given causes no further
// signal.
void PackageEditor::setComments(const QString &text)
{
    if (Comments == text)
        return;
    Comments = text;
    emit commentsChanged();
}

// --- Steps ---------------------------------------------------------------------------------

void PackageEditor::ListView1_ItemClick(int position)
{
    // The column captions depend on the step at this position. The present ones are passed in as
    // well, so the list can build on them.
    m_captions = m_list.captionsFor(position, m_captions);
    m_addSelector = m_list.addSelectorEnabled(position);
    emit headersChanged();
}

void PackageEditor::RefreshColumnCaptions()
{
    if (m_list.count() > 0) {
        ListView1_ItemClick(m_list.selected());
    } else {
        m_captions = PackageList::applicationCaptions();
        emit headersChanged();
    }
}

// Column 1 is the name and columns 2 to 8 are values 1 to 7, so column 3 changes value 2. Without
// a selected step nothing happens.
void PackageEditor::setCell(int column, const QString &text)
{
    const int s = m_list.selected();
    if (s == 0)
        return;
    if (column == 1)
        m_list.at(s).name = text;
    else if (column >= 2 && column <= 8)
        m_list.at(s).v(column - 1) = text;
    emit listChanged();
}

void PackageEditor::ShowItemProp(bool isNew)
{
    if (m_list.count() == 0)
        return;
    emit stepPropertiesRequested(isNew);
}

// A new step goes right after the selected one (selection 3 gives 4), or to the end when none is
// selected.
int PackageEditor::insertionPosition() const
{
    if (m_list.count() == 0)
        return 1;
    return m_list.selected() >= 1 ? m_list.selected() + 1 : m_list.count() + 1;
}

// Steps refer to each other by number, so the references have to be corrected straight after the
// insertion, before anything follows them.
void PackageEditor::insertStep(int position, const PackageStep &step)
{
    m_list.insert(position, step);
    m_list.CorrectRef(position, PackageList::Inserted);
}

void PackageEditor::closingRefresh()
{
    RefreshColumnCaptions();
    emit listChanged();
    emit fitColumnRequested();
}

namespace {

// A new step of a kind with its name.
PackageStep namedStep(const QString &kind, const QString &name)
{
    PackageStep s;
    s.kind = kind;
    s.name = name;
    return s;
}

} // namespace

void PackageEditor::cmdAdd_Click(int index)
{
    // Worked out before any dialog opens. addApplication and addSelector do not take it, because
    // they find their own place.
    const int p = insertionPosition();
    switch (index) {
    case 0:
        addApplication();
        return;
    case 1:
        addQuestion(p);
        return;
    case 2:
    case 4:
        addGotoOrPause(index == 2, p);
        return;
    case 3:
    case 5:
        addExitOrNop(index == 3, p);
        return;
    case 6:
        addChoiceDialog(p);
        return;
    case 7:
        addSelector();
        return;
    default:
        closingRefresh();
        return;
    }
}

// A question with its closing "End q" step.
void PackageEditor::addQuestion(int p)
{
    // Default button 0, button set 0 and icon 2 give the style 32 in runStep. The jump targets are
    // left unset. The question is selected before its end step is added, so that the properties
    // dialog opens for the question.
    PackageStep q = namedStep(kMsgbox, QStringLiteral("Вопрос"));
    q.v(4) = QStringLiteral("0");
    q.v(5) = QStringLiteral("0");
    q.v(6) = QStringLiteral("2");
    insertStep(p, q);
    m_list.select(p);
    insertStep(p + 1, namedStep(kEnd, QStringLiteral("End q")));
    emit listChanged();
    ShowItemProp(true);
    closingRefresh();
}

void PackageEditor::addGotoOrPause(bool jump, int p)
{
    PackageStep s = jump ? namedStep(kGoto, QStringLiteral("Переход")) : namedStep(kPause, QStringLiteral("Пауза"));
    if (jump) {
        s.v(4) = QStringLiteral("0");
        s.v(5) = QStringLiteral("0");
        s.v(6) = QStringLiteral("0");
    }
    insertStep(p, s);
    // The new step has to be selected before its properties are opened, since the edit command is
    // given no position.
    m_list.select(p);
    emit listChanged();
    mnuEditProp_Click();
    closingRefresh();
}

// An exit or a step that does nothing, named by the user.
void PackageEditor::addExitOrNop(bool exit, int p)
{
    PackageHost &host = packageHost();
    NameRequest r{.name = exit ? QStringLiteral("Выход") : QStringLiteral("Нет операции"),
                  .comments = exit ? QStringLiteral("Выгрузка пакета") : QStringLiteral("Не предпринимать никаких действий"),
                  .caption = QStringLiteral("Создание пункта пакета"),
                  .nameLabel = QStringLiteral("Введите название пункта"),
                  .pictureKey = exit ? kExit : kNop};
    host.inputNameAndComments(r, nullptr);
    // An empty name means that the user gave up; nothing has been inserted at this point.
    if (r.name.isEmpty())
        return;
    PackageStep s = namedStep(exit ? kExit : kNop, r.name);
    s.v(7) = r.comments;
    insertStep(p, s);
    m_list.select(p);
    if (exit)
        focusList();
    closingRefresh();
}

// A choice dialog with its "End s" step, and the selectors the user names one by one.
void PackageEditor::addChoiceDialog(int p)
{
    PackageHost &host = packageHost();
    NameRequest r{.name = QStringLiteral("Выбор действия"),
                  .comments = QStringLiteral("Выберите действие:"),
                  .caption = QStringLiteral("Создание Диалога Выбора"),
                  .nameLabel = QStringLiteral("Сообщение, которое видит Пользователь:"),
                  .pictureKey = kSelect};
    host.inputNameAndComments(r, nullptr);
    if (r.name.isEmpty()) {
        closingRefresh();
        return;
    }
    PackageStep sel = namedStep(kSelect, r.name);
    sel.v(7) = r.comments;
    // Value 4 is the number of the default option, so the first selector is offered.
    sel.v(4) = QStringLiteral("1");
    int pos = p;
    const int s = p;
    insertStep(pos, sel);
    insertStep(pos + 1, namedStep(kEnd, QStringLiteral("End s")));
    // Links the dialog to its end step for now. If no selector follows, runStep sees the end step
    // and passes the dialog over.
    m_list.at(s).v(1) = numText(pos + 1);
    // A prompt closed by its close box adds the offered selector and asks for the next; the
    // row ends at an empty name, at a prompt nobody answers, and at the most steps a package
    // numbers (16-bit step numbers).
    for (int k = 1; m_list.count() < 32767; ++k) {
        NameRequest a;
        a.caption = QStringLiteral("Добавление Селектора к  Диалогу Выбора");
        a.nameLabel = QStringLiteral("Комментарии:");
        a.name = QStringLiteral("Действие ") + QString::number(k);
        a.pictureKey = kSelector;
        host.inputNameAndComments(a, nullptr);
        if (a.name.isEmpty())
            break;
        // Each selector goes in just before the end step. With the dialog at 4 and its end at 5,
        // the first selector takes 5 and links to 6, where the end step now stands. The second
        // takes 6, which the first one's link already names.
        ++pos;
        PackageStep option = namedStep(kSelector, a.name);
        option.v(7) = a.comments;
        m_list.insert(pos, option);
        m_list.CorrectRef(pos + 1, PackageList::Inserted);
        // Value 2 leads back to the dialog step; addSelector reads it when a selector row is
        // selected.
        m_list.at(pos).v(2) = numText(s);
        m_list.at(pos).v(1) = numText(pos + 1);
    }
    closingRefresh();
}

// One more selector for the choice dialog of the selected row.
void PackageEditor::addSelector()
{
    PackageHost &host = packageHost();
    const int q = m_list.selected();
    if (q == 0) {
        // No selected row: each read of it fails with its own box, and the command goes on
        // with nothing to add.
        const QString context = QStringLiteral("frmPackage.cmdAdd_Click");
        const std::pair<int, const char *> failures[] = {
            {91, "Object variable or With block variable not set"}, // the selected row's position
            {35600, "Index out of bounds"},                          // its first target
            {35600, "Index out of bounds"}};                         // its kind
        for (const auto &[number, description] : failures)
            Boxes::MsgBox(Boxes::msgErrorText(number, context, QString::fromLatin1(description)), Boxes::vbOKOnly);
        closingRefresh();
        return;
    }
    // The link of the selected row gives the place of the new selector: from a dialog it becomes
    // the first option, from a selector the one after it. Selector 5 linked to 8 puts the new one
    // at 8, behind the branch of 5. If the link leads to neither a selector nor an end step,
    // nothing is added.
    const qint64 f = roundEven(num(m_list.at(q).v(1)));
    const qint64 s = m_list.at(q).kind == kSelector ? roundEven(num(m_list.at(q).v(2))) : q;
    if (!m_list.inRange(f) || (m_list.kindAt(f) != kSelector && m_list.kindAt(f) != kEnd)) {
        closingRefresh();
        return;
    }
    NameRequest a;
    a.caption = QStringLiteral("Добавление Селектора к  Диалогу Выбора");
    a.nameLabel = QStringLiteral("Комментарии:");
    a.name = QStringLiteral("Действие ");
    a.pictureKey = kSelect;
    host.inputNameAndComments(a, nullptr);
    if (a.name.isEmpty()) {
        closingRefresh();
        return;
    }
    const int pos = int(f);
    PackageStep option = namedStep(kSelector, a.name);
    option.v(7) = a.comments;
    m_list.insert(pos, option);
    m_list.CorrectRef(pos + 1, PackageList::Inserted);
    m_list.at(pos).v(1) = numText(pos + 1);
    m_list.at(pos).v(2) = numText(s);
    if (pos + 1 < m_list.count() && m_list.at(pos + 1).kind == kSelector) {
        const double v = num(m_list.at(pos + 1).v(1));
        if (v > 0)
            m_list.at(pos + 1).v(1) = QString::number(v + 1, 'g', 15);
    }
    closingRefresh();
}

// Turns a chosen file into a step. Shortcuts are followed to their target, a program is taken as
// it is, and a document becomes the argument of the program found for it.
void PackageEditor::addApplication()
{
    PackageHost &host = packageHost();
    cQuenta &q = cQuenta::instance();
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Open;
    request.title = QStringLiteral("Выбор Приложения");
    request.initDir = host.programsFolder();
    request.flags = 0x100000;
    const Boxes::FileDialogAnswer answer = Boxes::FileDialog(request);
    if (answer.cancelled)
        return;
    QString P = answer.fileName;
    QString T = fileTitle(P);
    if (T.isEmpty()) {
        closingRefresh();
        return;
    }
    // Taken before shortcuts are followed, so the step is named after the file the user chose and
    // not after its target.
    const QString N = q.file_name(T);
    QString program, arguments, work, iconFile, comment;
    int iconNumber = 0, windowState = 1;
    // Looks up the icon registered for the file's extension. The location "%1" stands for the file
    // itself and names no icon file, so it is ignored.
    auto registeredIcon = [&](const QString &path) {
        QString location;
        qint32 idx = 0;
        q.ExtractIconbyFileExtension2(q.Ext_file(path), nullptr, IconSize::Icon32, &location, &idx);
        if (!location.isEmpty() && location != QLatin1String("%1")) {
            iconFile = location;
            iconNumber = idx;
        }
    };
    QSet<QString> seen;
    for (;;) {
        const QString ext = q.Ext_file(T).toLower();
        if (ext == QLatin1String("lnk") || ext == QLatin1String("pif")) {
            if (seen.contains(P.toLower()))
                return;  // a chain of shortcuts that leads back: nothing is added
            seen.insert(P.toLower());
            ShortcutInfo si;
            if (host.readShortcut(P, si)) {
                program = si.target;
                work = Registry::ExpandEnvironmentStrings(si.workingFolder);
                arguments = si.arguments;
                iconFile = si.iconFile;
                iconNumber = si.iconIndex;
                windowState = si.showCommand;
                comment = si.description;
            }
            if (work.isEmpty())
                work = parentFolder(program);
            if (iconFile.isEmpty())
                registeredIcon(program);
            // The target is a document or another shortcut, so the loop starts again with it. A
            // target without a backslash has no folder to look in and is kept as the program.
            if (!isProgramPath(program)) {
                if (program.contains(QLatin1Char('\\'))) {
                    T = fileTitle(program);
                    P = program;
                    continue;
                }
            } else if (iconFile.isEmpty()) {
                iconFile = program;
            }
        } else if (isProgramPath(P)) {
            program = P;
            if (work.isEmpty())
                work = parentFolder(P);
            if (iconFile.isEmpty())
                iconFile = P;
        } else {
            // The quotes keep a path with blanks together as one argument when runStep splits the
            // text.
            arguments = QLatin1Char('"') + P + QLatin1Char('"');
            if (work.isEmpty())
                work = parentFolder(P);
            const QString found = host.findExecutable(P, work);
            // Without a program for the document there is nothing to run, so no step is added.
            if (found.isEmpty())
                return;
            program = q.Del_VbNull(found);
            if (iconFile.isEmpty())
                registeredIcon(program);
            if (iconFile.isEmpty()) {
                iconFile = program;
                iconNumber = 0;
            }
        }
        break;
    }
    // Asked for only now, after the dialogs, so that it fits the list as it is at the insertion.
    const int p = insertionPosition();
    const QString key = appKey(T);
    QImage image;
    if (q.Icon_Extract2(iconFile, image, IconSize::Icon32, iconNumber, false, true))
        addAppIcon(key, image);
    // The values are the program, arguments, working folder, icon file, icon number, window state
    // and comment, in that order. runStep reads values 1, 2, 3 and 6 by these places.
    PackageStep s;
    s.name = N;
    s.kind = key;
    s.v(1) = program;
    s.v(2) = arguments;
    s.v(3) = work;
    s.v(4) = iconFile;
    s.v(5) = numText(iconNumber);
    s.v(6) = numText(windowState);
    s.v(7) = comment;
    m_list.insert(p, s);
    m_list.select(p);
    focusList();
    m_list.CorrectRef(p, PackageList::Inserted);
    closingRefresh();
}

void PackageEditor::cmdDel_Click()
{
    // The list reports false when it deleted nothing, and then no signal is sent. Otherwise the
    // captions are renewed, because another step may be selected now.
    if (!m_list.deleteSelected())
        return;
    emit listChanged();
    focusList();
    RefreshColumnCaptions();
}

void PackageEditor::cmdUp_Click()
{
    // False means that the step could not move, so the view is left alone.
    if (!m_list.moveUp())
        return;
    emit listChanged();
    focusList();
    RefreshColumnCaptions();
}

void PackageEditor::cmdDown_Click()
{
    if (!m_list.moveDown())
        return;
    emit listChanged();
    focusList();
    RefreshColumnCaptions();
}

} // namespace Pkg
