/*
 * Builds on disk the folder tree that the listing tests read. The constructor works from the
 * outside in, from home to the roots to the project, because each path is made from the one before
 * it and the records go into folders that must already exist. The static helpers return Windows
 * paths and turn them native at the Qt calls. The tests compare exact counts and orders, so a
 * file, record or work added here changes their expected values.
 */
#include "Tovrel/panels/tests/ListingFixture.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/Relatives.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

QString ListingFixture::folder(const QString &parent, const QString &name)
{
    // The Windows path is returned, ready to be the parent of the next call; mkpath also makes
    // missing parents and accepts a folder that exists.
    const QString path = parent + QLatin1Char('\\') + name;
    QDir().mkpath(WinPath::toNative(path));
    return path;
}

QString ListingFixture::file(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(WinPath::toNative(folder));
    const QString path = folder + QLatin1Char('\\') + name;
    QFile f(WinPath::toNative(path));
    // WriteOnly truncates, so a second call with the same name replaces the contents;
    // FileNamesKindsAndKeys rewrites its shortcuts that way.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

ListingFixture::ListingFixture()
{
    home = WinPath::fromNative(TestEnv::home());
    prj = folder(home, QStringLiteral("Проекты"));
    arcPrj = folder(home, QStringLiteral("Архив"));
    alpha = folder(prj, QStringLiteral("alpha"));
    docs = folder(alpha, QStringLiteral("docs"));
    const QString hiddenFolder = folder(alpha, QStringLiteral("old"));
    Files::SetAttr(hiddenFolder, Files::vbHidden);
    // A record goes into the table of the folder that holds the named object: the projects root is
    // named in home, alpha in the projects root. The last number is 1 for the folders here, 0 for
    // the files and 4 for the work.
    ShellNames::nnAppendRecord(home, QStringLiteral("Проекты"), QString(), QStringLiteral("Мои проекты"), QString(), 1);
    ShellNames::nnAppendRecord(prj, QStringLiteral("alpha"), QString(), QStringLiteral("Альфа"), QString(), 1);

    // Files of the project.
    file(alpha, QStringLiteral("a.txt"));
    file(alpha, QStringLiteral("b.doc"));
    file(alpha, QStringLiteral("README"));
    Files::SetAttr(file(alpha, QStringLiteral("secret.txt")), Files::vbHidden);
    // Extension and scheme are in upper case, and the row must still come out as an FTP work.
    file(alpha, QStringLiteral("Site.URL"), "[InternetShortcut]\r\nURL=FTP://ftp.example.org/pub\r\n");
    file(docs, QStringLiteral("r1.doc"));
    file(docs, QStringLiteral("r2.txt"));
    Files::SetAttr(file(docs, QStringLiteral("r3.doc")), Files::vbHidden);
    const QString sub = folder(docs, QStringLiteral("sub"));
    file(sub, QStringLiteral("s1.doc"));
    file(sub, QStringLiteral("s2.txt"));
    ShellNames::nnAppendRecord(alpha, QStringLiteral("docs"), QString(), QStringLiteral("Документы"), QString(), 1);
    ShellNames::nnAppendRecord(alpha, QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("Записка"), QStringLiteral("текст"), 0);
    ShellNames::nnAppendRecord(alpha, QStringLiteral("README"), QString(), QStringLiteral("Прочти"), QString(), 0);
    ShellNames::nnAppendRecord(alpha, QStringLiteral("Отчёты"), QString(), QStringLiteral("Отчёты за год"), QString(), 4);

    // Works, relatives, packages, plans, desktop.ini.
    WorkEntry w1;
    w1.Name = QStringLiteral("Отчёты");
    w1.Paths = {docs};
    w1.Template = QStringLiteral("*.doc");
    WorkEntry w2;
    w2.Name = QStringLiteral("Всё");
    w2.Paths = {alpha};
    w2.Template = QStringLiteral("*.*");
    w2.ShowSubFolders = true;
    Works::WorksAppend(alpha, {w1, w2});
    Relatives rel;
    rel.Read(alpha);
    rel.AddItem({QStringLiteral("Бета"), QStringLiteral("Проекты\\beta")});
    rel.Save();
    Pkg::PackageFile::write(alpha + QStringLiteral("\\package.dat"),
                            Pkg::PackageFile::build(QStringLiteral("Сборка"), QStringLiteral("Запуск по порядку"), 0, {}));
    // Without a title this package gives no row, so the tests expect one Package row from two
    // files.
    Pkg::PackageFile::write(alpha + QStringLiteral("\\package2.dat"), Pkg::PackageFile::build(QString(), QString(), 0, {}));
    PlanModel plan;
    PlanFile::write(alpha + QStringLiteral("\\subprj.dat"), plan, QStringLiteral("План А"));
    // Format version 1: no title the panels read.
    QByteArray v1("SPRJ");
    // Resized before the version is written, since offset 4, just behind the four letters, lies
    // past the end of the short array.
    v1.resize(30, '\0');
    qToLittleEndian<qint32>(1, v1.data() + 4);
    file(alpha, QStringLiteral("subprj2.dat"), v1);
    // Hidden, yet still expected among the Plans rows.
    Files::SetAttr(alpha + QStringLiteral("\\subprj2.dat"), Files::vbHidden);
    DesktopIni::Write_desktop_ini(alpha, QStringLiteral("missing.bmp"), 0xFF, 0xFFFFFF, 196608);

    // An alternative folder with a folder that the project also has.
    other = folder(home, QStringLiteral("other"));
    folder(other, QStringLiteral("docs"));
    folder(other, QStringLiteral("extra"));
    file(other, QStringLiteral("x.txt"));
}
