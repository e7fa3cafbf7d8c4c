#include "Tovrel/panels/PanelFollow.h"

#include "Platform/Core/WinPath.h"

namespace PanelFollow {

namespace {

QString trimmed(QString p)
{
    while (p.size() > 3 && p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

QString parentOf(const QString &path)
{
    const qsizetype k = path.lastIndexOf(u'\\');
    if (k <= 0)
        return {};
    return k == 2 && path.at(1) == u':' ? path.left(3) : path.left(k);
}

} // namespace

bool within(const QString &path, const QString &folder)
{
    return !path.isEmpty() && WinPath::isAtOrUnder(path, folder);
}

void Changes::touch(const QString &folder)
{
    const QString f = trimmed(folder);
    for (const QString &t : touched)
        if (WinPath::samePath(t, f))
            return;
    touched << f;
}

void Changes::move(const QString &from, const QString &to)
{
    moved.append({trimmed(from), trimmed(to)});
    touch(parentOf(trimmed(from)));
    if (!to.isEmpty())
        touch(parentOf(trimmed(to)));
}

void Changes::addTo(QVariantMap &map) const
{
    QStringList from, to;
    for (const auto &[a, b] : moved) {
        from << a;
        to << b;
    }
    map.insert(QStringLiteral("touched"), touched);
    map.insert(QStringLiteral("movedFrom"), from);
    map.insert(QStringLiteral("movedTo"), to);
}

Changes Changes::fromMap(const QVariantMap &map)
{
    Changes c;
    c.touched = map.value(QStringLiteral("touched")).toStringList();
    const QStringList from = map.value(QStringLiteral("movedFrom")).toStringList();
    const QStringList to = map.value(QStringLiteral("movedTo")).toStringList();
    for (qsizetype i = 0; i < from.size() && i < to.size(); ++i)
        c.moved.append({from[i], to[i]});
    return c;
}

QString Changes::follow(const QString &path) const
{
    QString p = trimmed(path);
    // In the order the changes were made: a folder renamed and then deleted goes up once.
    for (const auto &[from, to] : moved) {
        if (!within(p, from))
            continue;
        if (to.isEmpty())
            p = parentOf(from);
        else
            p = to + p.mid(from.size());
    }
    return p;
}

bool Changes::affects(const QString &path) const
{
    const QString p = trimmed(path);
    if (p.isEmpty())
        return false;
    for (const QString &t : touched)
        if (WinPath::samePath(t, p))
            return true;
    for (const auto &[from, to] : moved)
        if (within(p, from) || (!to.isEmpty() && within(p, to)))
            return true;
    return false;
}

} // namespace PanelFollow
