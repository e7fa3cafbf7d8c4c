/*
 * Collects the window names that source text passes to Boxes::Dialog and compares them with what
 * the running program has registered. The scan works on plain text in two passes, first gathering
 * name constants from all sources and then resolving the first argument of each call against them.
 * One overload takes the texts directly, the other reads them from a list file and hands them on.
 * The remaining functions look at live state, so a start-up must have run before they are called:
 * they list missing windows, seams without an installed part, and the boxes shown when a click
 * handler throws.
 */
#include "WiringScan.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Seams.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>

namespace Wiring {

namespace {
// A file that can't be opened reads as empty, so a wrong list path yields no names and no error;
// the tests notice it by asking for names they expect.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The first argument of a call whose "(" ends at from: the text up to the first comma or ")"
// outside brackets and string literals, its spaces run together.
QString firstArgument(const QString &text, qsizetype from)
{
    int depth = 0;
    qsizetype i = from;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            // Steps over a whole string literal, so commas and brackets in it don't count; a
            // backslash also skips the next character, so an escaped quote doesn't end the
            // literal.
            for (++i; i < text.size() && text.at(i) != u'"'; ++i)
                if (text.at(i) == u'\\')
                    ++i;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            // At depth 0 the bracket closes the call itself. For "pick(a, b), x" the depth goes to
            // 1 and back to 0, and the second comma ends the argument.
            if (depth-- == 0)
                break;
        } else if (c == u',' && depth == 0) {
            break;
        }
    }
    return text.mid(from, i - from).simplified();
}
} // namespace

// Adds to unresolved without clearing it; a null pointer drops the reports.
QSet<QString> askedDialogNames(const QList<QPair<QString, QString>> &sources, QStringList *unresolved)
{
    // Name constants: "X::kName = QStringLiteral("...")" or, inside a class or namespace named
    // like the file, "kName = QStringLiteral("...")".
    static const QRegularExpression constant(
        QStringLiteral(R"re(((?:\w+::)*)(k\w+)\s*=\s*QStringLiteral\(\s*"([^"]+)"\s*\))re"));
    static const QRegularExpression call(QStringLiteral(R"re(\bBoxes::Dialog\s*\()re"));
    // Anchored at both ends, so an expression that merely contains a literal, such as prefix +
    // QStringLiteral("X"), is not taken for a name.
    static const QRegularExpression literal(
        QStringLiteral(R"re(^(?:(?:QStringLiteral|QLatin1String)\(\s*"([^"]+)"\s*\)|"([^"]+)")$)re"));
    static const QRegularExpression identifier(QStringLiteral(R"re(^(?:\w+::)*\w+$)re"));
    static const QRegularExpression stringLiteral(QStringLiteral(R"re("(?:[^"\\]|\\.)*")re"));
    QHash<QString, QString> constants;  // "Owner::kName" -> name
    // Finished for all sources before any call is looked up, so a constant may be defined in a
    // later file than its use.
    for (const auto &[file, text] : sources) {
        const QString base = QFileInfo(file).completeBaseName();
        for (auto it = constant.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QString owner = m.captured(1);
            // Cuts the trailing "::" from the qualifier; an empty one stays empty.
            owner.chop(2);
            if (owner.isEmpty())
                owner = base;
            // Keeps the innermost scope only, so A::B::kName is stored as B::kName. The lookup
            // below shortens its key in the same way.
            owner = owner.section(QStringLiteral("::"), -1);
            constants.insert(owner + QStringLiteral("::") + m.captured(2), m.captured(3));
        }
    }
    // Every call outside a line comment asks a name: a literal or a name constant; any other
    // first argument is reported as unresolved.
    QSet<QString> names;
    for (const auto &[file, text] : sources) {
        const QString base = QFileInfo(file).completeBaseName();
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // On the first line lastIndexOf gives -1, which makes the start 0.
            const qsizetype lineStart = text.lastIndexOf(u'\n', m.capturedStart()) + 1;
            if (text.mid(lineStart, m.capturedStart() - lineStart).remove(stringLiteral).contains(QStringLiteral("//")))
                continue;
            const QString id = firstArgument(text, m.capturedEnd());
            if (const auto l = literal.match(id); l.hasMatch()) {
                // Just one of the two groups matched and the other is empty, so joining them gives
                // the name.
                names.insert(l.captured(1) + l.captured(2));
                continue;
            }
            // Stays empty for an argument that is no plain identifier. Stored keys contain "::",
            // so an empty key is never found and the call is reported.
            QString key;
            if (identifier.match(id).hasMatch()) {
                const QString member = id.section(QStringLiteral("::"), -1);
                const QString owner = id.contains(QStringLiteral("::")) ? id.section(QStringLiteral("::"), -2, -2) : base;
                key = owner + QStringLiteral("::") + member;
            }
            if (constants.contains(key))
                names.insert(constants.value(key));
            else if (unresolved)
                *unresolved << QFileInfo(file).fileName() + QStringLiteral(": ") + id;
        }
    }
    return names;
}

QSet<QString> askedDialogNames(const QString &listFile, QStringList *unresolved)
{
    // The targets list their sources; the headers beside them (name constants among them) are
    // read too.
    QStringList paths = readText(listFile).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> folders;
    for (const QString &path : std::as_const(paths))
        folders.insert(QFileInfo(path).absolutePath());
    for (const QString &folder : std::as_const(folders))
        for (const QString &header : QDir(folder).entryList({QStringLiteral("*.h")}, QDir::Files))
            paths << folder + u'/' + header;
    // A listed header turns up again in its folder, and reading it twice would report its
    // unresolved calls twice.
    paths.removeDuplicates();
    QList<QPair<QString, QString>> sources;
    for (const QString &path : std::as_const(paths))
        sources.append({path, readText(path)});
    return askedDialogNames(sources, unresolved);
}

QStringList unregistered(const QSet<QString> &names)
{
    QStringList missing;
    for (const QString &name : names)
        if (!Boxes::registeredDialog(name))
            missing << name;
    // A set has no fixed order; sorting keeps the failure text stable.
    missing.sort();
    return missing;
}

QStringList seamsOnFallback()
{
    QStringList open;
    for (const Seams::Seam &s : Seams::all())
        if (!s.installed())
            open << s.name;
    return open;
}

// Clicks twice, since the second click shows that the window still answers after the first error.
QStringList boxesOfAFailingClick(const std::function<void()> &fail)
{
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    boxes.clear();
    boxes.answerMsg(Boxes::vbOK, QStringLiteral("Ошибка выполнения")).answerMsg(Boxes::vbOK, QStringLiteral("Ошибка выполнения"));
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("Пуск"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        // Counted before fail throws, so a click whose handler fails still counts.
        ++clicks;
        fail();
    });
    window.show();
    UserInput::click(button, button->rect().center());
    UserInput::click(button, button->rect().center());
    QStringList shown;
    // The mask 0x70 picks the icon bits out of the style, leaving the button choice aside.
    for (const Boxes::ScriptedBoxes::Shown &box : boxes.shown())
        if (box.kind == Boxes::ScriptedBoxes::Kind::Msg)
            shown << ((box.style & 0x70) == Boxes::vbCritical ? QStringLiteral("critical ") : QString()) + box.title + u'\t'
                         + box.prompt;
    // An extra line makes the caller's comparison fail when a click was lost or doubled.
    if (clicks != 2)
        shown << QStringLiteral("clicks: %1").arg(clicks);
    return shown;
}

} // namespace Wiring
