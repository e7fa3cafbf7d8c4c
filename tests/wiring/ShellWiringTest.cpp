// The shell's start-up leaves no named window its code asks for unregistered and no seam on
// its fallback and gives the program its icon; the links it installs follow the main window.

#include "WiringScan.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/projects/PackageHost.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives a main window with the shell's links installed on it. The caller must keep the result for
// as long as it checks the links, because they go when the window is destroyed.
std::unique_ptr<Form1> startedShell()
{
    auto form = std::make_unique<Form1>();
    form->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    // Runs on the heap object, so the address the links report stays the same when the pointer is
    // returned.
    ShellStartup::install(*form);
    return form;
}

// Feeds the scan made-up sources, so its parsing rules are checked without the real source list.
TEST(ShellWiring, TheScanReadsLiteralNamesAndNameConstants)
{
    // Each entry is a path and its text. The path matters: a constant or call without a qualifier
    // takes the file's base name as owner, so kName in b/Ns.h becomes Ns::kName, which b/UseNs.cpp
    // then finds. In b/Url.cpp the // lies inside a string and must not hide the call after it,
    // while the call in the comment of b/Noted.cpp must be skipped.
    const QList<QPair<QString, QString>> sources = {
        {"a/Literal.cpp", R"(Boxes::Dialog(QStringLiteral("frmA"), {}); Boxes::Dialog( "frmB" );)"},
        {"a/Latin.cpp", R"(Boxes::Dialog(QLatin1String("frmL"), a);)"},
        {"a/Split.cpp", "const QVariantMap m = Boxes::Dialog(\n        QStringLiteral(\"frmC\"),\n args);"},
        {"a/frmD.cpp", R"(const QString frmD::kName = QStringLiteral("frmD");)"},
        {"a/UseD.cpp", R"(Boxes::Dialog(frmD::kName, a);)"},
        {"b/Picker.cpp", R"(const QString Picker::kDialogName = QStringLiteral("PickerDlg"); Boxes::Dialog(kDialogName, a);)"},
        {"b/Ns.h", R"(namespace Ns { inline const QString kName = QStringLiteral("frmNs"); })"},
        {"b/UseNs.cpp", R"(Boxes::Dialog(Ns::kName);)"},
        {"b/Props.h", R"(namespace Props { inline const QString kDialog = QStringLiteral("frmProps"); })"},
        {"b/UseProps.cpp", R"(Boxes::Dialog(Props::kDialog, {{QStringLiteral("a,b"), f(1, 2)}});)"},
        {"b/Noted.cpp", "// Boxes::Dialog(name) opens it\nBoxes::Dialog(\"frmNoted\");"},
        {"b/Url.cpp", R"(open(QUrl("http://host")); Boxes::Dialog(QStringLiteral("frmUrl"));)"},
        // Names the scan cannot follow.
        {"c/Forward.cpp", R"(return Boxes::Dialog(dialog, arguments);)"},
        {"c/Call.cpp", R"(Boxes::Dialog(pick(a, b), x); Boxes::Dialog(prefix + QStringLiteral("X"));)"},
        {"c/Unknown.cpp", R"(Boxes::Dialog(Other::kName, a); Boxes::Dialog(m_name))"},
    };
    QStringList unresolved;
    const QSet<QString> names = Wiring::askedDialogNames(sources, &unresolved);
    EXPECT_EQ(names, (QSet<QString>{"frmA", "frmB", "frmL", "frmC", "frmD", "PickerDlg", "frmNs", "frmProps", "frmNoted", "frmUrl"}));
    // Compared as a list, since reports come in the order of the sources and of the calls within
    // each. An entry has the file name without its folder, then the whole first argument, so
    // pick(a, b) keeps its inner comma.
    EXPECT_EQ(unresolved, (QStringList{"Forward.cpp: dialog", "Call.cpp: pick(a, b)", "Call.cpp: prefix + QStringLiteral(\"X\")",
                                       "Unknown.cpp: Other::kName", "Unknown.cpp: m_name"}));
}

TEST(ShellWiring, EveryNamedWindowAndSeamOfTheLinkedCodeIsInstalled)
{
    QStringList unresolved;
    const QSet<QString> asked = Wiring::askedDialogNames(QStringLiteral(TOVREL_WIRING_SOURCES), &unresolved);
    // An unresolved argument never enters the set, so the registration check below covers all the
    // calls found only if this list is empty.
    EXPECT_EQ(unresolved.join(u'\n').toStdString(), "") << "name each window with a literal or a name constant";
    // The scan finds the windows of each layer the shell links.
    for (const char *name : {"InputNameAndComments", "frmPackageProp", "frmSelect", "frmMailOptions", "frmDlgFO",
                             "OpenFolderDlg", "frmSelectOrg", "frmWork", "frmPrintPreview", "frmFolderProp", "frmDate", "frmSprjProp",
                             "frmPackItemProp", "frmSelectWorkFiles", "frmResProp", "frmFTPprop", "frmNewDoc", "NewLetter2", "EditLetter2"})
        EXPECT_TRUE(asked.contains(QLatin1String(name))) << name;
    // Held to the end of the test, as destroying the window would take its links away before the
    // checks.
    const auto form = startedShell();
    EXPECT_EQ(Wiring::unregistered(asked).join(u' ').toStdString(), "");
    EXPECT_EQ(Wiring::seamsOnFallback().join(u' ').toStdString(), "");
    // The title bars and the task switcher show the program's own icon.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(32).isNull());
}

TEST(ShellWiring, TheLinksFollowTheMainWindowAndFallBackWhenItIsGone)
{
    auto form = startedShell();
    // Stops the test when no link is installed, because the next line asks the link for its
    // window.
    ASSERT_TRUE(Dialogs::shellLinkInstalled());
    EXPECT_EQ(Dialogs::shell().mainWindow(), form.get());
    EXPECT_TRUE(Pkg::packageHostInstalled());
    // A second main window (a test's, a restart) takes the links over.
    auto second = startedShell();
    EXPECT_EQ(Dialogs::shell().mainWindow(), second.get());
    // The first window no longer holds the links, so its end must leave those of the second in
    // place.
    form.reset();
    EXPECT_EQ(Dialogs::shell().mainWindow(), second.get());
    // Now the window that holds the links goes, and both of them must be gone with it.
    second.reset();
    EXPECT_FALSE(Dialogs::shellLinkInstalled());
    EXPECT_FALSE(Pkg::packageHostInstalled());
}

TEST(ShellWiring, AnErrorThatEscapesAHandlerIsShownAndTheWindowGoesOn)
{
    // Not used by name, but the window has to live while the clicks run.
    const auto form = startedShell();
    // The layout is that of boxesOfAFailingClick: the icon word, the title, a tab, the prompt. It
    // is expected twice, once for each click.
    const QString box = QStringLiteral("critical Товрель\tОшибка выполнения № 61:\r\nDisk full");
    EXPECT_EQ(Wiring::boxesOfAFailingClick([] { Vb::raise(Vb::errDiskFull); }).join(u'\n').toStdString(),
              QStringList({box, box}).join(u'\n').toStdString());
}

} // namespace
