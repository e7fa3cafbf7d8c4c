#include "Tovrel/tools/FolderCompare.h"

#include "Platform/Core/WinPath.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderCompare {

Kind kindOf(const QString &iconKey)
{
    static const QStringList never{QStringLiteral("DirUp"), QStringLiteral("Root"), QStringLiteral("PTree"),
                                   QStringLiteral("Package"), QStringLiteral("Plans"), QStringLiteral("Relative")};
    if (never.contains(iconKey))
        return Kind::Never;
    if (iconKey == QLatin1String("CloseFold") || iconKey == QLatin1String("CloseFoldHidden"))
        return Kind::Folder;
    if (iconKey == QLatin1String("FTP_CloseFold"))
        return Kind::FtpWork;
    return Kind::File;
}

bool isPlaceRow(const QString &iconKey)
{
    return iconKey == QLatin1String("DirUp") || iconKey == QLatin1String("Root") || iconKey == QLatin1String("PTree");
}

int kindCode(Kind kind)
{
    return kind == Kind::Folder ? 1 : kind == Kind::FtpWork ? 2 : 0;
}

FolderSnapshot::FolderSnapshot(const QString &windowsFolder)
{
    const QByteArray native = QFile::encodeName(WinPath::toNative(windowsFolder));
    DIR *dir = native.isEmpty() ? nullptr : ::opendir(native.constData());
    if (!dir)
        return;
    m_readable = true;
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        struct stat st {};
        if (::fstatat(fd, n, &st, 0) != 0)
            continue;  // gone, or a link to nothing: not there
        Entry entry;
        entry.folder = S_ISDIR(st.st_mode);
        entry.mtime = qint64(st.st_mtim.tv_sec);
        entry.size = qint64(st.st_size);
        m_entries.insert(WinPath::nameFromNative(QFile::decodeName(n)).toLower(), entry);
    }
    ::closedir(dir);
}

const FolderSnapshot::Entry *FolderSnapshot::find(const QString &windowsName) const
{
    const auto it = m_entries.constFind(windowsName.toLower());
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

namespace {

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

} // namespace

Result compare(const std::vector<LeftRow> &left, const std::vector<RightRow> &right, const QStringList &rightFolders,
               const std::function<void(int, int)> &progress)
{
    Result r;
    r.leftSelected.assign(left.size(), 0);
    r.rightSelected.assign(right.size(), 0);

    // Right pass: every object row is a difference until a view-window row counts it out.
    QHash<QString, std::vector<int>> byText;
    for (int i = 0; i < int(right.size()); ++i) {
        byText[right[size_t(i)].text.toLower()].push_back(i);
        if (isPlaceRow(right[size_t(i)].iconKey))
            continue;
        r.rightSelected[size_t(i)] = 1;
        ++r.rightCount;
    }
    auto countOut = [&](const QString &text, const std::function<bool(const RightRow &)> &matches) {
        const auto it = byText.constFind(text.toLower());
        if (it == byText.constEnd())
            return;
        for (int i : it.value()) {
            if (!matches(right[size_t(i)]))
                continue;
            if (r.rightSelected[size_t(i)]) {
                r.rightSelected[size_t(i)] = 0;
                --r.rightCount;
            }
        }
    };

    std::vector<FolderSnapshot> rightSnaps;
    rightSnaps.reserve(size_t(rightFolders.size()));
    for (const QString &f : rightFolders)
        rightSnaps.emplace_back(f);
    QHash<QString, std::shared_ptr<FolderSnapshot>> leftSnaps;
    auto leftSnap = [&](const QString &folder) -> const FolderSnapshot & {
        const QString key = folder.toLower();
        auto it = leftSnaps.find(key);
        if (it == leftSnaps.end())
            it = leftSnaps.insert(key, std::make_shared<FolderSnapshot>(folder));
        return *it.value();
    };
    auto difference = [&r](int i) {
        r.leftSelected[size_t(i)] = 1;
        if (++r.leftCount == 1)
            r.firstLeft = i;
    };

    const int total = int(left.size());
    for (int i = 0; i < total; ++i) {
        const LeftRow &row = left[size_t(i)];
        const Kind kind = kindOf(row.iconKey);
        if (kind == Kind::Folder) {
            bool found = false;
            for (const FolderSnapshot &s : rightSnaps)
                if (const FolderSnapshot::Entry *e = s.find(row.diskName); e && e->folder) {
                    found = true;
                    break;
                }
            if (!found) {
                difference(i);
            } else {
                countOut(row.displayName, [](const RightRow &rr) {
                    return rr.iconKey == QLatin1String("CloseFold") || rr.iconKey == QLatin1String("CloseFoldHidden");
                });
            }
        } else if (kind != Kind::Never) {
            const QString file = kind == Kind::FtpWork ? row.diskName + QStringLiteral(".url")
                                 : row.diskExt.isEmpty() ? row.diskName
                                                         : row.diskName + u'.' + row.diskExt;
            const FolderSnapshot::Entry *there = nullptr;
            for (const FolderSnapshot &s : rightSnaps)
                if (const FolderSnapshot::Entry *e = s.find(file); e && !e->folder) {
                    there = e;
                    break;
                }
            if (!there) {
                difference(i);
            } else {
                const FolderSnapshot::Entry *here = leftSnap(row.folder).find(file);
                if (!here || here->folder) {
                    // No date to compare with: shown as a difference, the right row stays.
                    r.unreadable << joined(row.folder, file);
                    difference(i);
                } else if (here->mtime < there->mtime) {
                    // Newer on the right: only the right row stays selected.
                } else if (here->mtime == there->mtime && here->size != there->size) {
                    // One date, other contents: both rows stay selected.
                    difference(i);
                } else {
                    if (kind == Kind::FtpWork) {
                        countOut(row.displayName, [](const RightRow &rr) {
                            return rr.iconKey == QLatin1String("FTP_CloseFold") ||
                                   rr.type.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0;
                        });
                    } else {
                        const QString ext = row.displayExt;
                        countOut(row.displayName, [&ext](const RightRow &rr) {
                            return rr.type.compare(ext, Qt::CaseInsensitive) == 0;
                        });
                    }
                    if (here->mtime > there->mtime)
                        difference(i);
                }
            }
        }
        if (progress)
            progress(i + 1, total);
    }
    return r;
}

} // namespace FolderCompare
