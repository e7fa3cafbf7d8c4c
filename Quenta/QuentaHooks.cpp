/*
 * Holds the handlers for moved root folders and the factory for name tables, both installed by the
 * program from outside. makeNameTable asks the factory first and falls back on a plain table that
 * works directly on the file system. At static initialisation each handler and the factory are
 * declared to Seams with a probe that tells whether something is installed.
 */
#include "Quenta/QuentaHooks.h"

#include "Platform/Core/Seams.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A static inside a function exists from its first use on, so other static initialisers can reach
// it in any order.
RootMoveHandlers &handlers()
{
    static RootMoveHandlers h;
    return h;
}

NameTableFactory &factory()
{
    static NameTableFactory f;
    return f;
}

// Folders without display-name tables: nothing is ever found, folders are made under their
// names with the characters Windows does not allow replaced, deletes go for good.
class PlainNameTable : public QuentaNameTable {
public:
    qint32 AddPath(const QString &path, bool force) override
    {
        // Without force the path is not stored and gets number 0, which CreateFolder takes as a
        // sign to use parentFolderPath.
        if (!force)
            return 0;
        m_paths.append(path);
        return qint32(m_paths.size());
    }
    qint32 GetPathNumber(const QString &path) const override
    {
        // Numbers are positions plus one. A path added twice is found under its first number.
        for (int i = 0; i < m_paths.size(); ++i)
            if (m_paths[i].compare(path, Qt::CaseInsensitive) == 0)
                return i + 1;
        return 0;
    }
    qint32 ListCount() const override { return qint32(m_items.size()); }
    QuentaNameEntry Listitems(qint32 item) const override
    {
        // A number out of range gives a default entry; SetListitem ignores such a number.
        return item >= 1 && item <= m_items.size() ? m_items[item - 1] : QuentaNameEntry{};
    }
    void SetListitem(qint32 item, const QuentaNameEntry &entry) override
    {
        if (item >= 1 && item <= m_items.size())
            m_items[item - 1] = entry;
    }
    qint32 AddItem(const QString &winName, const QString &winExt, const QString &newName, const QString &newExt,
                   qint32 iconType, qint32 pathNumber) override
    {
        m_items.append({winName, winExt, newName, newExt, iconType, pathNumber, false});
        return qint32(m_items.size());
    }
    bool FindNewName(const QString &, const QString &, qint32, qint32, QString &, QString &, qint32 &) const override
    {
        return false;
    }
    qint32 FindItemNumber(const QString &, const QString &, const QString &, const QString &, qint32,
                          qint32) const override
    {
        return 0;
    }
    void Save(qint32) override {}
    bool CreateWinFolder(const QString &path, QString *message) override
    {
        const QString native = WinPath::toNative(path);
        // Something already at the path is a failure here, whereas CreateFolder accepts a folder
        // that exists.
        if (QFileInfo::exists(native)) {
            if (message)
                *message = QStringLiteral("Ошибка при создании папки ") + path;
            return false;
        }
        // mkpath also makes the missing parent folders.
        if (!QDir().mkpath(native)) {
            if (message)
                *message = QStringLiteral("Ошибка при создании папки ") + path;
            return false;
        }
        return true;
    }
    bool CreateFolder(const QString &folderName, qint32 pathNumber, QString &winName,
                      const QString &parentFolderPath) override
    {
        QString name = folderName;
        // Changes name in place, so the folder made, and reported in winName, can differ from
        // folderName.
        cQuenta::instance().ReplNotAllowedSymb(name);
        if (name.isEmpty())
            return false;
        // A valid number outweighs parentFolderPath. With 2 paths stored, 1 and 2 pick a stored
        // path, while 0 or 3 use the parent given.
        const QString parent = pathNumber > 0 && pathNumber <= m_paths.size() ? m_paths[pathNumber - 1]
                                                                              : parentFolderPath;
        winName = name;
        const QString native = WinPath::toNative(cQuenta::instance().PathAndSlash(parent) + name);
        QDir().mkpath(native);
        // The result is whether the folder is there now, so one that existed before counts as
        // success too.
        return QFileInfo(native).isDir();
    }
    bool DeleteFSO(qint32, const QString &filePath, qint32) override
    {
        const QString native = WinPath::toNative(filePath);
        // Folders go with all their contents.
        QFileInfo fi(native);
        if (fi.isDir())
            QDir(native).removeRecursively();
        else
            QFile::remove(native);
        // Success means that nothing is left at the path, so deleting something that was never
        // there also returns true.
        return !QFileInfo::exists(native);
    }

private:
    QStringList m_paths;
    QList<QuentaNameEntry> m_items;
};

} // namespace

namespace {
// Each handler is a seam of its own: a program that links the settings dialog fills them all.
const bool declared = [] {
    // The lambdas capture nothing and so convert to plain function pointers. Each looks at
    // handlers() when it is called, not when it is declared, so handlers installed later are seen.
    const std::pair<const char *, bool (*)()> members[] = {
        {"mailFolderMoved", [] { return bool(handlers().mailFolderMoved); }},
        {"addressFolderMoved", [] { return bool(handlers().addressFolderMoved); }},
        {"correctAddressBook", [] { return bool(handlers().correctAddressBook); }},
        {"correctMailDatabase", [] { return bool(handlers().correctMailDatabase); }},
        {"mailFolderDeleted", [] { return bool(handlers().mailFolderDeleted); }},
        {"mailChangeOptions", [] { return bool(handlers().mailChangeOptions); }},
    };
    for (const auto &[name, installed] : members)
        Seams::declare(QStringLiteral("RootMoveHandlers::") + QLatin1String(name), installed);
    Seams::declare(QStringLiteral("setNameTableFactory"), [] { return bool(factory()); });
    return true;
}();
} // namespace

// Replaces the whole set: a member left empty in h also clears the handler installed before.
void setRootMoveHandlers(RootMoveHandlers h)
{
    handlers() = std::move(h);
}

const RootMoveHandlers &rootMoveHandlers()
{
    return handlers();
}

void setNameTableFactory(NameTableFactory f)
{
    factory() = std::move(f);
}

// Gives a new table on each call, owned by the caller. Plain tables share nothing, so a path
// number from one means nothing in another.
std::unique_ptr<QuentaNameTable> makeNameTable()
{
    // A factory that returns null also leads to the plain table, so the result is not null.
    if (factory())
        if (auto t = factory()())
            return t;
    return std::make_unique<PlainNameTable>();
}
