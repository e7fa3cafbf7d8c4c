#pragma once
// Where the letter manager serves its public class on the session bus.

#include <QString>

namespace SorvikBus {

inline QString service() { return QStringLiteral("org.tovrel.Sorvik"); }
inline QString path() { return QStringLiteral("/mmDialog"); }
inline QString interfaceName() { return QStringLiteral("org.tovrel.Sorvik.mmDialog"); }
// The signal of a project folder moved or renamed: old key, new key, old and new tree (archive).
inline QString folderMoved() { return QStringLiteral("FolderMoved"); }

} // namespace SorvikBus
