#include "WiringScan.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace Wiring {

namespace {
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

QSet<QString> askedDialogNames(const QList<QPair<QString, QString>> &sources, QStringList *unresolved)
{
    // Name constants: "X::kName = QStringLiteral("...")" or, inside a class or namespace named
    // like the file, "kName = QStringLiteral("...")".
    static const QRegularExpression constant(
        QStringLiteral(R"re(((?:\w+::)*)(k\w*Name)\s*=\s*QStringLiteral\(\s*"([^"]+)"\s*\))re"));
    static const QRegularExpression call(QStringLiteral(
        R"re(Boxes::Dialog\(\s*(?:(?:QStringLiteral|QLatin1String)\(\s*"([^"]+)"\s*\)|"([^"]+)"|((?:\w+::)*\w+)\s*[,)]))re"));
    QHash<QString, QString> constants;  // "Owner::kName" -> name
    for (const auto &[file, text] : sources) {
        const QString base = QFileInfo(file).completeBaseName();
        for (auto it = constant.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QString owner = m.captured(1);
            owner.chop(2);
            if (owner.isEmpty())
                owner = base;
            owner = owner.section(QStringLiteral("::"), -1);
            constants.insert(owner + QStringLiteral("::") + m.captured(2), m.captured(3));
        }
    }
    QSet<QString> names;
    for (const auto &[file, text] : sources) {
        const QString base = QFileInfo(file).completeBaseName();
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(1).isEmpty() || !m.captured(2).isEmpty()) {
                names.insert(m.captured(1) + m.captured(2));
                continue;
            }
            const QString id = m.captured(3);
            const QString member = id.section(QStringLiteral("::"), -1);
            const QString owner = id.contains(QStringLiteral("::")) ? id.section(QStringLiteral("::"), -2, -2) : base;
            const QString key = owner + QStringLiteral("::") + member;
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

} // namespace Wiring
