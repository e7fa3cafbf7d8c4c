// New Works: the work proposed for a picked folder and for what the panels show, by the panel
// asked for, the right frame, the parent of the view, and further folders that are gone.

#include "Tovrel/panels/NewWorks.h"
#include "Tovrel/panels/PanelProps.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Checks the WorkEntry that NewWorks proposes, with this fixed set of names standing for the disk.
// fromFolder works from one picked or typed path, fromView from a View that describes both panels,
// and each is handed a predicate that tells whether a folder exists. A path missing from the set
// counts as gone. The match is on the exact string, so letter case matters and the entries carry
// no trailing backslash.
const QSet<QString> kFolders{QStringLiteral("C:\\prj"), QStringLiteral("C:\\prj\\Сметы"), QStringLiteral("C:\\prj\\Бланки"),
                             QStringLiteral("D:\\Старое"), QStringLiteral("C:"), QStringLiteral("E:\\right")};
bool isFolder(const QString &p)
{
    return kFolders.contains(p);
}

TEST(NewWorksTest, APickedFolderGivesItsNameOrItsPath)
{
    struct Case {
        const char *folder, *name;
    } cases[] = {
        {"C:\\prj\\Сметы", "Сметы"},
        {"C:\\prj\\Сметы\\", "Сметы"},
        {"C:", "C:"},            // a drive's root has no name of its own
        {"X:\\нет\\такой", "X:\\нет\\такой"},  // a typed folder that does not exist
    };
    for (const Case &c : cases) {
        // One trailing backslash is taken off before the lookup, since the set stores none:
        // "C:\prj\Сметы\" is found as "C:\prj\Сметы". Without this the second row would count as a
        // missing folder.
        const WorkEntry w = NewWorks::fromFolder(QString::fromUtf8(c.folder), [](const QString &p) {
            QString q = p;
            if (q.endsWith(QLatin1Char('\\')))
                q.chop(1);
            return isFolder(q);
        });
        EXPECT_EQ(w.Name, QString::fromUtf8(c.name)) << c.folder;
        // The path is kept exactly as given, trailing backslash included, even where the name was
        // cut from it.
        EXPECT_EQ(w.Paths, QStringList{QString::fromUtf8(c.folder)});
        EXPECT_EQ(w.Template, QStringLiteral("*.*"));
        EXPECT_EQ(w.AddTemplate, QStringLiteral("*.*"));
        EXPECT_TRUE(w.ShowSubFolders);
        EXPECT_TRUE(w.TemplateInSubFolders);
        EXPECT_FALSE(w.Transparent);
        EXPECT_TRUE(w.AddPaths.isEmpty());
    }
}

TEST(NewWorksTest, TheViewGivesItsFoldersNameAndFilterByPanel)
{
    // Each side has a main folder and two further ones, of which D:\gone and E:\gone are not in
    // kFolders. That is why neither appears in any expected list below.
    NewWorks::View base;
    base.projectFolder = QStringLiteral("C:\\prj");
    base.path1 = QStringLiteral("C:\\prj\\Сметы");
    base.alt1 = {QStringLiteral("D:\\Старое"), QStringLiteral("D:\\gone")};
    base.path4 = QStringLiteral("C:\\prj\\Бланки");
    base.alt4 = {QStringLiteral("E:\\right"), QStringLiteral("E:\\gone")};
    base.tmpl = QStringLiteral("*.doc,*.xls");
    base.showFolders = false;
    base.useTemplateForSubfolders = true;
    base.template4 = QStringLiteral("*.dot");
    // From panel 4, parentSet decides the shape: when set, the left folders go to Paths and the
    // right ones to AddPaths, as from panel 1 with the right frame visible; when not, the right
    // folders themselves become Paths and AddPaths stays empty. showFolders is true in the panel 4
    // rows although the base view has it false.
    struct Case {
        const char *what;
        int panel;
        bool rightVisible, parentSet;
        bool path4Empty;
        const char *name;
        QStringList paths, add;
        const char *addTemplate;
        bool showFolders;
    } cases[] = {
        {"view window alone", 1, false, false, false, "Сметы", {"C:\\prj\\Сметы", "D:\\Старое"}, {}, "", false},
        {"view window beside the right frame", 1, true, false, false, "Сметы | Бланки", {"C:\\prj\\Сметы", "D:\\Старое"},
         {"C:\\prj\\Бланки", "E:\\right"}, "*.dot", false},
        {"right panel in a view entered from the project", 4, true, true, false, "Сметы | Бланки",
         {"C:\\prj\\Сметы", "D:\\Старое"}, {"C:\\prj\\Бланки", "E:\\right"}, "*.dot", true},
        {"right panel alone", 4, true, false, false, "Бланки", {"C:\\prj\\Бланки", "E:\\right"}, {}, "*.dot", true},
        {"right panel of further folders only", 4, true, false, true, "right", {"E:\\right"}, {}, "*.dot", true},
        {"view window beside further folders only", 1, true, false, true, "Сметы | right",
         {"C:\\prj\\Сметы", "D:\\Старое"}, {"E:\\right"}, "*.dot", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NewWorks::View v = base;
        v.panel = c.panel;
        v.rightVisible = c.rightVisible;
        v.parentSet = c.parentSet;
        // With the right main folder cleared, the first further folder that exists takes its
        // place, in the list and in the name: E:\right gives "right".
        if (c.path4Empty)
            v.path4.clear();
        const std::optional<WorkEntry> w = NewWorks::fromView(v, isFolder);
        // Has to be an ASSERT: the checks that follow dereference the optional.
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->Name, QString::fromUtf8(c.name));
        EXPECT_EQ(w->Paths, c.paths);
        EXPECT_EQ(w->AddPaths, c.add);
        // The main template is the left one in every row, also where only the right folders are
        // proposed; the right template "*.dot" goes to AddTemplate.
        EXPECT_EQ(w->Template, QStringLiteral("*.doc,*.xls"));
        EXPECT_EQ(w->AddTemplate, QString::fromLatin1(c.addTemplate));
        EXPECT_EQ(w->ShowSubFolders, c.showFolders);
        EXPECT_TRUE(w->TemplateInSubFolders);
        EXPECT_EQ(w->Sort, 0);
        EXPECT_FALSE(w->Transparent);
    }
    // No main folder at all: the path list starts empty (no empty row), the name is the first
    // further folder's, gone or not.
    NewWorks::View none = base;
    // The only further folder is gone, so it drops out of Paths, yet a work is still proposed. The
    // folder does not exist, so its name is the whole path, "E:\gone", as for a typed folder in
    // the first test.
    none.panel = 4;
    none.path4.clear();
    none.alt4 = {QStringLiteral("E:\\gone")};
    const std::optional<WorkEntry> empty = NewWorks::fromView(none, isFolder);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Paths.isEmpty()) << empty->Paths.join(u'|').toStdString();
    EXPECT_EQ(empty->Name, QStringLiteral("E:\\gone"));
    // A list with one empty string would not equal QStringList(), so this catches an empty row
    // reaching the dialog as well.
    EXPECT_EQ(PanelProps::workDialog(*empty).value(QStringLiteral("LvwPath1")).toStringList(), QStringList());

    // A panel listing the project folder itself, and any other panel, propose nothing.
    NewWorks::View own = base;
    own.path1 = own.projectFolder;
    EXPECT_FALSE(NewWorks::fromView(own, isFolder));
    // Starting again from base leaves a single cause for each refusal: first the left folder, then
    // the right one, then the panel number.
    own = base;
    own.panel = 4;
    own.path4 = own.projectFolder;
    EXPECT_FALSE(NewWorks::fromView(own, isFolder));
    own = base;
    own.panel = 2;
    EXPECT_FALSE(NewWorks::fromView(own, isFolder));
}

} // namespace
