#pragma once
// A whole folder tree copied to a place where nothing is yet, for moves across devices and
// backups: the copy is built under a hidden temporary name beside the target, synced once
// (for a move), and renamed into place, so the target either does not exist or holds everything. Bytes are
// copied in the kernel; modes, times and extended attributes go along; links stay links.

#include <QString>

#include <functional>

namespace TreeCopy {

// The temporary name of a copy to target (native paths).
QString partOf(const QString &target);

// Asked between the entries of a copy; false stops it (the copy goes, message is kStopped).
using KeepGoing = std::function<bool()>;
inline const QString kStopped = QStringLiteral("отменено");

// Copies the folder (or file, or link) source to target (native; target must not exist). False,
// with nothing left at target or at its temporary name and the reason in message, when a part
// could not be copied or keepGoing said stop. durable: the copy is on
// the disk before it takes its name (a move, whose source goes next); a backup, whose original
// stays, passes false.
bool copyTree(const QString &source, const QString &target, bool durable = true, QString *message = nullptr,
              const KeepGoing &keepGoing = {});

// Why a file call failed, as the user is told (errno value).
QString reason(int error);

// Removes a tree without following links (native). False when something stayed.
bool removeTree(const QString &path);

} // namespace TreeCopy
