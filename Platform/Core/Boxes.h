#pragma once
// The box layer: every message box, input box, common dialog and modal question of the system
// goes through here. Programs install the Qt provider; tests install ScriptedBoxes and answer.

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <memory>

namespace Boxes {

// MsgBox style bits, as VB has them.
enum Style : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbSystemModal = 4096,
};

// MsgBox results.
enum Result : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// A common dialog request (open, save, colour, font, print, folder).
struct FileDialogRequest {
    enum Kind { Open, Save, Color, Font, Print, Folder } kind = Open;
    QString title;
    QString initDir;     // Windows path
    QString fileName;    // Windows path or name
    QString filter;      // VB filter text: "Text|*.txt|All|*.*"
    int filterIndex = 1;
    int flags = 0;       // cdl flags as the caller sets them
    bool multiSelect = false;
};

// The answer of a common dialog. cancelled is VB's cdlCancel (32755).
struct FileDialogAnswer {
    bool cancelled = true;
    QString fileName;    // Windows path(s); several files as VB gives them (folder, NUL, names)
    QStringList fileNames;
    int filterIndex = 1;
    quint32 color = 0;
    QVariantMap extra;   // font settings, or the printer's (Copies, PrinterName, OutputFileName...)
};

class BoxProvider {
public:
    virtual ~BoxProvider() = default;
    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;
    // Returns the text typed, or an empty text when the box was cancelled (as VB does).
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // The input box with its top-left corner at a point of the screen, in pixels (VB's XPos and
    // YPos); a provider that places no boxes shows it as any other.
    virtual QString inputBoxAt(const QString &prompt, const QString &title, const QString &defaultText, QPoint at)
    {
        (void)at;
        return inputBox(prompt, title, defaultText);
    }
    virtual FileDialogAnswer fileDialog(const FileDialogRequest &request) = 0;
    // A named modal window of the system (a name-clash question, an option picker...).
    // The window's own code shows it for the real provider; tests answer with a map.
    virtual QVariantMap dialog(const QString &name, const QVariantMap &arguments) = 0;
};

// The installed provider; the default refuses every box with an error on stderr and answers
// the first/cancel button, so a program that forgot to install one never hangs.
BoxProvider &provider();
// Installs a provider; returns the previous one (owned by the caller again).
std::unique_ptr<BoxProvider> setProvider(std::unique_ptr<BoxProvider> p);

// A real modal window registered under a name; the Qt provider shows it through dialog().
using DialogFactory = std::function<QVariantMap(const QVariantMap &arguments)>;
void registerDialog(const QString &name, DialogFactory factory);
DialogFactory registeredDialog(const QString &name);

// VB-shaped front doors. Once the program is asked to end (ProgramEnd) they show nothing:
// the text goes to stderr and the answer is that of a box nobody answers (Cancel, No, Abort or
// OK; an empty text, a cancelled dialog, an empty map).
// A box or input box that gives no title of its own carries the program's title once the
// program has set one (else the provider's default, the program's name).
void setProgramTitle(const QString &title);
QString programTitle();
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});
// The input box at a point of the screen (pixels): its top-left corner there.
QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QPoint at);
// An open, save or folder dialog starts in its initDir when that folder exists, else in the
// folder of its fileName, else in the user's home: never in the program's working folder.
FileDialogAnswer FileDialog(const FileDialogRequest &request);
// That start folder (a Windows path).
QString dialogStartFolder(const FileDialogRequest &request);
QVariantMap Dialog(const QString &name, const QVariantMap &arguments = {});

// The two error boxes of the system, built once.
// "Ошибка № <n> в пп <context>" + CR LF + description, captioned "Perivo" (the mail library's form).
QString msgErrorText(int number, const QString &context, const QString &description);
void msgError(int number, const QString &context, const QString &description);
// "Ошибка в модуле <context> " + line break + number + two blanks + description.
QString moduleErrorText(const QString &context, int number, const QString &description);
void moduleError(const QString &context, int number, const QString &description);

// Test provider: answers boxes from a script, records every box shown, and records as
// unexpected any box no script line answers.
class ScriptedBoxes : public BoxProvider {
public:
    enum class Kind { Msg, Input, File, Dialog };
    struct Shown {
        Kind kind;
        QString prompt;  // the prompt, or the dialog name
        QString title;
        int style = 0;
        QVariantMap arguments;  // a dialog's arguments; a file dialog's "initDir" and "fileName"; an input
                                // box's "default", and "at" (a QPoint) when it was placed
    };
    struct Answer {
        Kind kind;
        QString contains;  // the prompt (or dialog name) must contain this; empty matches any
        int result = vbOK;
        QString text;
        FileDialogAnswer file;
        QVariantMap map;
    };

    ScriptedBoxes &answerMsg(int result, const QString &contains = {});
    ScriptedBoxes &answerInput(const QString &text, const QString &contains = {});
    ScriptedBoxes &answerFile(const FileDialogAnswer &answer, const QString &contains = {});
    ScriptedBoxes &answerDialog(const QString &name, const QVariantMap &answer);

    const std::vector<Shown> &shown() const { return m_shown; }
    const QStringList &unexpected() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_script.size()); }
    void clear();

    int msgBox(const QString &prompt, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString inputBoxAt(const QString &prompt, const QString &title, const QString &defaultText, QPoint at) override;
    FileDialogAnswer fileDialog(const FileDialogRequest &request) override;
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override;

private:
    const Answer *take(Kind kind, const QString &prompt, Answer &storage);

    std::deque<Answer> m_script;
    std::vector<Shown> m_shown;
    QStringList m_unexpected;
};

} // namespace Boxes
