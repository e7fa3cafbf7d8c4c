/*
 * Sends message boxes, input boxes, file dialogs and named dialogs to one replaceable provider.
 * The free functions first ask whether the program is ending, then fill in what the caller left
 * out, such as the title or the start folder, and call the provider in force. Named dialogs also
 * have a registry of factories, which the default provider runs; ScriptedBoxes answers from
 * prepared lines and records what was asked. Provider, registry and program title are shared by
 * the whole process and have no lock.
 */
#include "Platform/Core/Boxes.h"

#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QFileInfo>

#include <QHash>
#include <cstdio>

namespace Boxes {

namespace {

// The safest button of a box nobody answers.
int safestAnswer(int style)
{
    // The low three bits hold the set of buttons, the higher ones the icon and other options.
    // vbYesNo with vbCritical is 4 + 16 = 20, and 20 & 7 is 4, so the answer is vbNo.
    switch (style & 7) {
    case vbOKCancel: case vbYesNoCancel: case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}

// Once the program is asked to end no box is shown: its text goes to stderr and it answers as
// a box nobody answers.
bool refusedAtEnd(const char *kind, const QString &text)
{
    // True tells the caller to return its own default without touching the provider.
    if (!ProgramEnd::requested())
        return false;
    std::fprintf(stderr, "%s not shown at the program's end: %s\n", kind, qPrintable(text));
    return true;
}

// Answers nothing: reports the box and takes the safest button.
class NoBoxes : public BoxProvider {
public:
    int msgBox(const QString &prompt, int style, const QString &) override
    {
        std::fprintf(stderr, "box without a provider: %s\n", qPrintable(prompt));
        return safestAnswer(style);
    }
    QString inputBox(const QString &prompt, const QString &, const QString &) override
    {
        std::fprintf(stderr, "input box without a provider: %s\n", qPrintable(prompt));
        return {};
    }
    FileDialogAnswer fileDialog(const FileDialogRequest &) override { return {}; }
    QVariantMap dialog(const QString &name, const QVariantMap &arguments) override
    {
        // A registered dialog runs even with no provider set. An unknown name gives an empty map,
        // in which a caller's look-up of "OK" reads as false.
        if (auto f = registeredDialog(name))
            return f(arguments);
        return {};
    }
};

// Built at first use, so it is ready even when called while other static objects are being set up.
// It is never empty, which provider() relies on when it dereferences it.
std::unique_ptr<BoxProvider> &slot()
{
    static std::unique_ptr<BoxProvider> p = std::make_unique<NoBoxes>();
    return p;
}

QHash<QString, DialogFactory> &factories()
{
    static QHash<QString, DialogFactory> f;
    return f;
}

} // namespace

BoxProvider &provider()
{
    return *slot();
}

std::unique_ptr<BoxProvider> setProvider(std::unique_ptr<BoxProvider> p)
{
    // The old provider goes to the caller, who can put it back later; if the caller drops it,
    // references taken earlier from provider() are dead. A null argument brings back the default
    // one.
    std::unique_ptr<BoxProvider> old = std::move(slot());
    slot() = p ? std::move(p) : std::make_unique<NoBoxes>();
    return old;
}

void registerDialog(const QString &name, DialogFactory factory)
{
    // Registering a name again replaces its earlier factory, so repeated registration does no
    // harm.
    factories().insert(name, std::move(factory));
}

DialogFactory registeredDialog(const QString &name)
{
    // An unknown name yields an empty factory, which must be tested before it is called.
    return factories().value(name);
}

namespace {
QString &programTitleText()
{
    static QString title;
    return title;
}
} // namespace

void setProgramTitle(const QString &title)
{
    programTitleText() = title;
}

QString programTitle()
{
    return programTitleText();
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    if (refusedAtEnd("box", prompt))
        return safestAnswer(style);
    // An empty title is replaced at the time of the call, so a later setProgramTitle() affects the
    // boxes that follow.
    return provider().msgBox(prompt, style, title.isEmpty() ? programTitleText() : title);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (refusedAtEnd("input box", prompt))
        return {};
    return provider().inputBox(prompt, title.isEmpty() ? programTitleText() : title, defaultText);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QPoint at)
{
    if (refusedAtEnd("input box", prompt))
        return {};
    return provider().inputBoxAt(prompt, title.isEmpty() ? programTitleText() : title, defaultText, at);
}

// Tries the folder asked for, then the folder part of the file name, then the home folder. For
// "C:\Docs\a.txt" the last backslash is at 7, so "C:\Docs" is tried. Paths come and go in Windows
// form and are made native only for the check on the disk.
QString dialogStartFolder(const FileDialogRequest &request)
{
    const auto isFolder = [](const QString &winPath) {
        return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
    };
    if (isFolder(request.initDir))
        return request.initDir;
    const qsizetype slash = request.fileName.lastIndexOf(u'\\');
    if (slash > 0 && isFolder(request.fileName.left(slash)))
        return request.fileName.left(slash);
    return WinPath::fromNative(QDir::homePath());
}

FileDialogAnswer FileDialog(const FileDialogRequest &request)
{
    if (refusedAtEnd("file dialog", request.title))
        return {};
    // A start folder is worked out for these three kinds only; a request of another kind goes on
    // unchanged.
    if (request.kind != FileDialogRequest::Open && request.kind != FileDialogRequest::Save &&
        request.kind != FileDialogRequest::Folder)
        return provider().fileDialog(request);
    FileDialogRequest r = request;
    r.initDir = dialogStartFolder(request);
    return provider().fileDialog(r);
}

QVariantMap Dialog(const QString &name, const QVariantMap &arguments)
{
    if (refusedAtEnd("dialog", name))
        return {};
    return provider().dialog(name, arguments);
}

QString msgErrorText(int number, const QString &context, const QString &description)
{
    return QStringLiteral("Ошибка № ") + QString::number(number) + QStringLiteral(" в пп ") + context
           + QStringLiteral("\r\n") + description;
}

void msgError(int number, const QString &context, const QString &description)
{
    // The title is given here, whereas moduleError() leaves it out and so gets the program's
    // title.
    MsgBox(msgErrorText(number, context, description), vbCritical, QStringLiteral("Perivo"));
}

QString moduleErrorText(const QString &context, int number, const QString &description)
{
    return QStringLiteral("Ошибка в модуле ") + context + u' ' + u'\n' + QString::number(number)
           + QStringLiteral("  ") + description;
}

void moduleError(const QString &context, int number, const QString &description)
{
    MsgBox(moduleErrorText(context, number, description), vbCritical);
}

// --- ScriptedBoxes -------------------------------------------------------------------------

ScriptedBoxes &ScriptedBoxes::answerMsg(int result, const QString &contains)
{
    // With contains empty, the line accepts any prompt of its kind.
    Answer a{Kind::Msg, contains};
    a.result = result;
    m_script.push_back(a);
    return *this;
}

ScriptedBoxes &ScriptedBoxes::answerInput(const QString &text, const QString &contains)
{
    Answer a{Kind::Input, contains};
    a.text = text;
    m_script.push_back(a);
    return *this;
}

ScriptedBoxes &ScriptedBoxes::answerFile(const FileDialogAnswer &answer, const QString &contains)
{
    Answer a{Kind::File, contains};
    a.file = answer;
    m_script.push_back(a);
    return *this;
}

ScriptedBoxes &ScriptedBoxes::answerDialog(const QString &name, const QVariantMap &answer)
{
    // The dialog's name takes the place of the prompt text and is matched as a part: a line for
    // "frmMsg" would also answer a dialog named "frmMsg2".
    Answer a{Kind::Dialog, name};
    a.map = answer;
    m_script.push_back(a);
    return *this;
}

// Also forgets the record of boxes shown and unexpected, so one object can serve several scenes.
void ScriptedBoxes::clear()
{
    m_script.clear();
    m_shown.clear();
    m_unexpected.clear();
}

// Finds the next answer for a box, or null when the script has none. Lines of other kinds are
// passed over, so only the order within one kind matters. With Msg "a", Input, Msg "b" in the
// script, a message "b" stops at the first line, takes nothing and is noted as unexpected.
const ScriptedBoxes::Answer *ScriptedBoxes::take(Kind kind, const QString &prompt, Answer &storage)
{
    // Script lines answer in order; the first line of the right kind must match.
    for (auto it = m_script.begin(); it != m_script.end(); ++it) {
        if (it->kind != kind)
            continue;
        if (!it->contains.isEmpty() && !prompt.contains(it->contains))
            break;
        // Copied out before the erase, which destroys the line; the pointer returned is to the
        // caller's storage.
        storage = *it;
        m_script.erase(it);
        return &storage;
    }
    m_unexpected << prompt;
    return nullptr;
}

int ScriptedBoxes::msgBox(const QString &prompt, int style, const QString &title)
{
    // Recorded before the script is searched, so a box without an answer is on the list too.
    m_shown.push_back({Kind::Msg, prompt, title, style, {}});
    Answer a;
    if (const Answer *got = take(Kind::Msg, prompt, a))
        return got->result;
    // Unlike the other kinds, which answer empty, a message box must return some button, so the
    // default provider reports it and chooses the safest one.
    return NoBoxes().msgBox(prompt, style, title);
}

QString ScriptedBoxes::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    m_shown.push_back({Kind::Input, prompt, title, 0, {{QStringLiteral("default"), defaultText}}});
    Answer a;
    if (const Answer *got = take(Kind::Input, prompt, a))
        return got->text;
    return {};
}

QString ScriptedBoxes::inputBoxAt(const QString &prompt, const QString &title, const QString &defaultText, QPoint at)
{
    // The same script lines serve both forms of the input box; only the record differs, by the
    // position kept under "at".
    m_shown.push_back({Kind::Input, prompt, title, 0, {{QStringLiteral("default"), defaultText}, {QStringLiteral("at"), at}}});
    Answer a;
    if (const Answer *got = take(Kind::Input, prompt, a))
        return got->text;
    return {};
}

FileDialogAnswer ScriptedBoxes::fileDialog(const FileDialogRequest &request)
{
    // A file dialog has no prompt, so its title stands in for one and is what a script line is
    // matched against. The style field holds the kind of request.
    m_shown.push_back({Kind::File, request.title, request.title, request.kind,
                       {{QStringLiteral("initDir"), request.initDir}, {QStringLiteral("fileName"), request.fileName}}});
    Answer a;
    if (const Answer *got = take(Kind::File, request.title, a))
        return got->file;
    return {};
}

QVariantMap ScriptedBoxes::dialog(const QString &name, const QVariantMap &arguments)
{
    // The arguments are recorded whole, so a test can check what the dialog was given. The
    // registered factory is not called, even when no line matches.
    m_shown.push_back({Kind::Dialog, name, {}, 0, arguments});
    Answer a;
    if (const Answer *got = take(Kind::Dialog, name, a))
        return got->map;
    return {};
}

} // namespace Boxes
