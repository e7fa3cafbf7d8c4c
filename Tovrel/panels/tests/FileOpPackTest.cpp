// Packing from the panels of a real main window: the window's archiver settings, the selection
// under its display names, the archive's own display name (kept apart from the archive reader,
// whose kinds share their name with the settings' kinds).

#include "Platform/Core/WinPath.h"
#include "Quenta/cArcInfo.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/tests/FileOpFixture.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>

namespace {

class FileOpPack : public FileOpFixture {};

TEST_F(FileOpPack, PackingTakesTheArchiverSettingsAndTheDisplayNames)
{
    // The window's archiver settings reach the panels' table.
    for (int k = 0; k < 4; ++k) {
        m_form->ArcInfoObjects[size_t(k)] = std::make_unique<cArcInfo>();
        m_form->ArcInfoObjects[size_t(k)]->setArcType(Archive(k));
    }
    m_form->ArcInfoObjects[0]->setpackKeys(QStringLiteral("-r -q"));
    panels().GetArcOptions();
    EXPECT_EQ(panels().archiverTable().record(0).PackKeys, QStringLiteral("-r -q"));

    // The selection of panel 1, shown under a display name, packed into panel 4's folder.
    TestEnv::writeFile(QStringLiteral("P/a.txt"), "alpha");
    ShellNames::nnAppendRecord(win(QStringLiteral("P")), QStringLiteral("a"), QStringLiteral("txt"), QStringLiteral("Отчёт"),
                               QStringLiteral("txt"), 0);
    place(1, QStringLiteral("P"));
    place(4, QStringLiteral("Q"));
    row(1, QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0,
        recordOf(1, QStringLiteral("a"), QStringLiteral("txt")));
    m_form->Ind_listview = 1;
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputNameAndFlags"),
                                  {{QStringLiteral("OKFlag"), true}, {QStringLiteral("name"), QStringLiteral("Пакет: 1")}});
    ASSERT_TRUE(panels().Arc(0, false));
    EXPECT_TRUE(QFileInfo(native(QStringLiteral("Q/Пакет  1.zip"))).isFile());
    EXPECT_EQ(displayName(QStringLiteral("Q"), QStringLiteral("Пакет  1"), QStringLiteral("zip")), QStringLiteral("Пакет: 1"));
    ASSERT_TRUE(panels().OpenArchive(4, win(QStringLiteral("Q/Пакет  1.zip"))));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("a")));
}

} // namespace
