// The settings windows ask for a program with the program picker's filter, which lists the
// executable files (Platform/Dialogs/tests shows the Qt dialog doing so).

#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/ProgramFilter.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/windows/frmArcProp.h"
#include "Quenta/windows/frmOptions.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Answers every file dialog with a cancel and keeps what was asked.
class Recording : public Boxes::ScriptedBoxes {
public:
    Boxes::FileDialogAnswer fileDialog(const Boxes::FileDialogRequest &r) override
    {
        filters << r.filter;
        return {};
    }
    QStringList filters;
};

// Runs open (a modal window) and clicks the named buttons of the window once it is up.
void clickIn(const std::function<void()> &open, const std::function<Forms::Form *()> &window,
             const std::vector<std::pair<QString, int>> &buttons)
{
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        Forms::Form *w = window();
        if (!w || !w->isVisible())
            return;
        timer.stop();
        for (const auto &[name, index] : buttons)
            emit w->Controls<Forms::CommandButton>(name, index)->Click();
        w->hide();
    });
    timer.start();
    open();
}

} // namespace

TEST(ProgramPicker, SettingsWindowsAskForExecutableFiles)
{
    Registry::reset();
    QuentaSettings::setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    auto owned = std::make_unique<Recording>();
    Recording *boxes = owned.get();
    auto scripted = Boxes::setProvider(std::move(owned));

    clickIn([] { Quenta::frmOptions::run({{QStringLiteral("Tab"), 1}}); }, [] { return Quenta::frmOptions::current(); },
            {{QStringLiteral("cmdBrowse"), -1}, {QStringLiteral("cmdBrowseWebPath"), -1}});
    clickIn([] { Quenta::frmArcProp::run({}); }, [] { return Quenta::frmArcProp::current(); },
            {{QStringLiteral("BrowswePack"), 0}, {QStringLiteral("BrowseUnpack"), 1}});

    const QStringList filters = boxes->filters;
    const QStringList unexpected = boxes->unexpected();
    Boxes::setProvider(std::move(scripted));
    QuentaSettings::setAppPath(QString());
    Registry::reset();
    EXPECT_EQ(filters, QStringList(4, Boxes::programFilter()));
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
}
