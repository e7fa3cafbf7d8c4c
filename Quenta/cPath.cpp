/*
 * Maps folders and panel defaults to keys of section Path without keeping a copy. The defaults
 * form a chain: iPath for panel 1 falls back to CurrentProject, and that to ProjectsRoot. Each
 * fallback is worked out before the key is read, even when the key turns out to exist.
 */
#include "Quenta/cPath.h"

#include "Platform/Core/Vb.h"
#include "Quenta/QuentaSettings.h"

using namespace QuentaSettings;

namespace {
const QString kPath = QStringLiteral("Path");
}

QString cPath::ProjectsRoot() const
{
    // cQuenta::GetProjectsRoot calls the same reader, so both classes apply one rule for the root.
    return ReadProjectsRoot();
}

void cPath::setProjectsRoot(const QString &value)
{
    IniWrite(kPath, QStringLiteral("Projects"), value);
}

QString cPath::ArchiveProjectsRoot() const
{
    return ReadArchiveRoot();
}

void cPath::setArchiveProjectsRoot(const QString &value)
{
    IniWrite(kPath, QStringLiteral("ArcProjects"), value);
}

QString cPath::iPath(qint32 panel) const
{
    if (panel == 1)
        return IniRead(kPath, QStringLiteral("Path1"), CurrentProject());
    if (panel == 4)
        return IniRead(kPath, QStringLiteral("Work"), QString());
    return {};
}

QString cPath::Templates(qint32 panel) const
{
    if (panel == 1)
        return IniRead(kPath, QStringLiteral("Template"), QStringLiteral("*.*"));
    if (panel == 4)
        return IniRead(kPath, QStringLiteral("Template4"), QStringLiteral("*.*"));
    return {};
}

QString cPath::Roots(qint32 panel) const
{
    if (panel == 1)
        return IniRead(kPath, QStringLiteral("Root"), QString());
    if (panel == 4)
        return IniRead(kPath, QStringLiteral("Root4"), QString());
    return {};
}

QString cPath::Applications() const
{
    // The profile and Windows folders are found afresh for every read.
    QString def;
    // A profile folder equal to the Windows folder means no separate user folder, so the default
    // lies under the program folder. AddSlash on both sides keeps a closing backslash from
    // deciding the comparison.
    if (Vb::TextEquals(AddSlash(GetProfileFolder()), AddSlash(GetWinDir())))
        def = AddSlash(appPath()) + QStringLiteral("Applications");
    else
        def = AddSlash(GetPrivateFolder()) + QStringLiteral("Application Data\\Tovrel\\Applications");
    return IniRead(kPath, QStringLiteral("Applications"), def);
}

void cPath::setApplications(const QString &value)
{
    IniWrite(kPath, QStringLiteral("Applications"), value);
}

QString cPath::CurrentProject() const
{
    return IniRead(kPath, QStringLiteral("CurrentProject"), ProjectsRoot());
}
