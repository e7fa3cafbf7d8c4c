#include "Platform/Core/InstallLayout.h"

#include <QDir>

// The build gives both as paths relative to the programs' folder.
#ifndef TOVREL_MODULES_FROM_BIN
#define TOVREL_MODULES_FROM_BIN "../lib/tovrel"
#endif
#ifndef TOVREL_DATA_FROM_BIN
#define TOVREL_DATA_FROM_BIN "../share/tovrel"
#endif

namespace InstallLayout {

QString moduleFolder(const QString &programFolder)
{
    return QDir::cleanPath(programFolder + u'/' + QStringLiteral(TOVREL_MODULES_FROM_BIN));
}

QString dataFolder(const QString &programFolder)
{
    return QDir::cleanPath(programFolder + u'/' + QStringLiteral(TOVREL_DATA_FROM_BIN));
}

} // namespace InstallLayout
