#include "Tovrel/archives/SafeExtraction.h"

#include "Platform/Core/WinPath.h"

#include <QTemporaryDir>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

QString text(const fs::path &p)
{
    return QString::fromStdString(p.generic_string());
}

void refuse(QStringList *refused, const fs::path &rel)
{
    if (refused)
        refused->append(text(rel));
}

// Moves the tree below from into to. The walk never follows a link: a link, a device, a pipe
// and a file with further hard links are left behind (and go with the fresh folder).
void moveTree(const fs::path &from, const fs::path &to, const fs::path &rel, QStringList *refused)
{
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        const fs::path target = to / name;
        const fs::file_status st = it->symlink_status(ec);
        if (ec)
            return;
        const fs::file_status there = fs::symlink_status(target, ec);
        ec.clear();
        if (fs::is_directory(st)) {
            if (fs::is_symlink(there))
                fs::remove(target, ec);
            else if (fs::exists(there) && !fs::is_directory(there)) {
                refuse(refused, rel / name);
                continue;
            }
            ec.clear();
            fs::create_directory(target, ec);
            if (ec || !fs::is_directory(fs::symlink_status(target, ec))) {
                refuse(refused, rel / name);
                ec.clear();
                continue;
            }
            moveTree(it->path(), target, rel / name, refused);
        } else if (fs::is_regular_file(st) && fs::hard_link_count(it->path(), ec) == 1) {
            if (fs::is_directory(there)) {
                refuse(refused, rel / name);
                continue;
            }
            // rename replaces a file or a link at the target itself, never what a link names.
            fs::rename(it->path(), target, ec);
            if (ec)
                refuse(refused, rel / name);
        } else {
            refuse(refused, rel / name);
        }
        ec.clear();
    }
}

} // namespace

namespace SafeExtraction {

bool run(ArchiverCommand command, const QString &targetFolder, const std::function<bool()> &stop, QStringList *refused)
{
    const fs::path root = WinPath::toNative(targetFolder).toStdString();
    std::error_code ec;
    fs::create_directories(root, ec);
    if (!fs::is_directory(fs::symlink_status(root, ec)))
        return false;
    QTemporaryDir fresh(QString::fromStdString((root / ".extract-XXXXXX").string()));
    if (!fresh.isValid())
        return false;
    command.workingFolder = WinPath::fromNative(fresh.path());
    const bool ok = command.run(stop);
    moveTree(fresh.path().toStdString(), root, {}, refused);
    return ok;
}

} // namespace SafeExtraction
