/*
 * Builds archives and scripts on disk and drives the panels' copy command without a keyboard.
 * zipArchive lets a Python process write an archive, and membersOf reads one back through
 * PanelCopy, so the two check each other. For a copy, a test opens or lists a panel, selects rows
 * and then calls f5. That call takes its context from the panel's current row and the form state
 * at that moment, so the selection has to come first.
 */
#include "Tovrel/panels/tests/CopyFixture.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/archives/windows/PanelArchives.h"
#include "Tovrel/panels/PanelCopy.h"
#include "Tovrel/main/panels/ShellPanelsRows.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <QProcess>

void CopyFixture::SetUp()
{
    FileOpFixture::SetUp();
    for (int n = 1; n <= 4; ++n) {
        panels().panel[size_t(n)].filter.ShowFiles = true;
        panels().panel[size_t(n)].filter.ShowFolders = true;
    }
}

void CopyFixture::zipArchive(const QString &archive, const QList<std::pair<QString, QByteArray>> &members)
{
    // Names and contents follow the archive path as alternating arguments: argv[1] is the archive,
    // argv[2] the first name, argv[3] its contents. Contents pass through fromUtf8, so they have
    // to be UTF-8 text.
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                    "    for i in range(2, len(sys.argv), 2):\n"
                                    "        z.writestr(sys.argv[i], sys.argv[i + 1])\n"),
                     native(archive)};
    for (const auto &m : members)
        args << m.first << QString::fromUtf8(m.second);
    TestEnv::makeDir(archive.section(u'/', 0, -2));
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"), args), 0);
}

QStringList CopyFixture::membersOf(const QString &archive)
{
    QList<PanelCopy::Member> directory;
    // The marker keeps an archive that can't be read apart from one without file members, which
    // gives an empty list.
    if (!PanelCopy::readDirectory(win(archive), directory))
        return {QStringLiteral("(unreadable)")};
    QStringList out;
    for (const PanelCopy::Member &m : directory)
        if (!m.folder)
            out << m.path;
    out.sort();
    return out;
}

QString CopyFixture::script(const QString &relative, const QByteArray &body)
{
    const QString path = TestEnv::writeFile(relative, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return WinPath::fromNative(path);
}

void CopyFixture::openArchive(int n, const QString &archive, const QString &inner)
{
    ASSERT_TRUE(panels().OpenArchive(n, win(archive)));
    if (!inner.isEmpty())
        panels().archives().arcFO(n).CurrentDir(inner);
}

void CopyFixture::select(int n, const QStringList &texts)
{
    for (Forms::ListItem *item : lv(n)->ListItems())
        item->setSelected(texts.contains(item->Text()));
}

KeyCommandContext CopyFixture::context(int n, int target)
{
    KeyCommandContext c;
    c.index = n;
    c.targetPanel = target;
    // Panel 1 maps to Path1 and any other number to Path4, so context(1, 4) copies from Path1 to
    // Path4.
    c.sourceFolder = n == 1 ? m_form->state().Path1 : m_form->state().Path4;
    c.targetFolder = target == 1 ? m_form->state().Path1 : m_form->state().Path4;
    // Without a current row the kind and the alternative number keep their defaults.
    if (Forms::ListItem *item = lv(n)->SelectedItem()) {
        c.itemKind = item->Icon();
        c.altNumber = PanelRows::numberOf(PanelRows::subText(lv(n), item, Panels::ColAlt));
    }
    return c;
}

void CopyFixture::f5(int n, int target)
{
    m_form->Ind_listview = n;
    panels().KeyCopy(context(n, target));
}
