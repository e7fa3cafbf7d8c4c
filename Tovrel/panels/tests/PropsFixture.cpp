/*
 * Prepares the folder tree, the stored roots and the shell state that the rename and properties
 * tests start from, and supplies the helpers they share. After SetUp panel 1 stands in the
 * projects root, so a test adds a row, selects it, queues the dialog answer and only then calls
 * the command. Folder arguments are relative to the test home.
 */
#include "Tovrel/panels/tests/PropsFixture.h"

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/panels/FileNameInput.h"
#include "Tovrel/services/ShellState.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>

void PropsFixture::SetUp()
{
    MenuFixture::SetUp();
    TestEnv::makeDir(QStringLiteral("Проекты/alpha"));
    TestEnv::makeDir(QStringLiteral("Проекты/beta"));
    TestEnv::makeDir(QStringLiteral("Архив"));
    prj = win(QStringLiteral("Проекты"));
    arc = win(QStringLiteral("Архив"));
    // A root rename has to bring along both the settings written here and the live state filled
    // below.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), prj);
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("ArcProjects"), arc);
    ShellState &st = m_form->state();
    st.prj = prj;
    st.ArcPrj = arc;
    st.DirRoot = prj;
    st.DirPath = prj;
    st.Par_dir.clear();
    place(1, QStringLiteral("Проекты"));
}

void PropsFixture::answerName(const QString &name, const QString &ext)
{
    TestEnv::boxes().answerDialog(FileNameInput::kWindow, {{QStringLiteral("OKFlag"), true},
                                                            {QStringLiteral("FileName"), name},
                                                            {QStringLiteral("FileExtension"), ext}});
}

QList<Relative> PropsFixture::links(const QString &folder)
{
    Relatives r;
    r.Read(win(folder));
    QList<Relative> out;
    // Relatives counts its entries from 1, so the last index is ListCount itself.
    for (qint32 i = 1; i <= r.ListCount(); ++i)
        out << r.Listitems(i);
    return out;
}

void PropsFixture::writeLinks(const QString &folder, const QList<Relative> &list)
{
    TestEnv::writeFile(folder + QStringLiteral("/Relatives.dat"), Relatives::Encode(list));
}

bool PropsFixture::onDisk(const QString &relative)
{
    return QFileInfo::exists(native(relative));
}

void PropsFixture::select(int n, Forms::ListItem *item)
{
    // Rows left selected by an earlier step would otherwise take part in the command. The item
    // must be a row of panel n.
    for (Forms::ListItem *it : lv(n)->ListItems())
        it->setSelected(false);
    lv(n)->setSelectedItem(item);
    item->setSelected(true);
    m_form->Ind_listview = n;
}
