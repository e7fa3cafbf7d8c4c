/*
 * Makes and lists archives with the external zip and unzip programs and hands the delete command
 * to a panel. A test places its files through makeZip, presses the key on a panel and then looks
 * at the disk or the archive's names.
 */
#include "Tovrel/panels/tests/DeleteFixture.h"

#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <QProcess>

QString DeleteFixture::makeZip(const QList<QPair<QString, QByteArray>> &files)
{
    for (const auto &f : files)
        TestEnv::writeFile(QStringLiteral("Z/") + f.first, f.second);
    TestEnv::makeDir(QStringLiteral("P"));
    QProcess zip;
    zip.setWorkingDirectory(native(QStringLiteral("Z")));
    // Packing "." from inside Z keeps the member names relative to that folder.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), native(QStringLiteral("P/arc.zip")), QStringLiteral(".")});
    EXPECT_TRUE(zip.waitForFinished(60000));
    EXPECT_EQ(zip.exitCode(), 0);
    return win(QStringLiteral("P/arc.zip"));
}

QStringList DeleteFixture::zipNames(const QString &zip)
{
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    EXPECT_TRUE(list.waitForFinished(60000));
    QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

bool DeleteFixture::there(const QString &relative) const
{
    const QFileInfo info(native(relative));
    // exists() follows a link and is false when its target is gone, so the link itself is asked
    // for too.
    return info.exists() || info.isSymLink();
}

void DeleteFixture::press(int n, int shift)
{
    KeyCommandContext c;
    c.index = n;
    m_form->Ind_listview = n;
    panels().KeyDelete(c, shift);
}
