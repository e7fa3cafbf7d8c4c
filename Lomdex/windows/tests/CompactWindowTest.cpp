// The compaction shows its steps in its own small window, which is gone when it ends.

#include "Lomdex/tests/AbFixture.h"
#include "Lomdex/windows/LomdexWindows.h"
#include "Lomdex/windows/frmCompress.h"

#include "Platform/Forms/PlainControls.h"

#include <QApplication>

namespace {

// Records the caption of the compaction window each time it is shown.
class ShownSteps : public QObject {
public:
    QStringList steps;
    double labelTop = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *w = qobject_cast<frmCompress *>(o)) {
                steps << w->Label1->text();
                labelTop = w->Label1->Top();
            }
        return false;
    }
};

class CompactWindow : public AbFixture::Base {};

TEST_F(CompactWindow, ShowsTheStepsAndClosesAtTheEnd)
{
    create();
    Lomdex::LibraryAppPath() = book.AppPath();
    LomdexWindows::registerWindows();
    ShownSteps shown;
    qApp->installEventFilter(&shown);
    Lomdex::CompactAddressDatabase();
    qApp->removeEventFilter(&shown);
    Lomdex::setCompactProgress({});
    EXPECT_EQ(shown.steps.value(0), QStringLiteral("Создание резервной копии базы ..."));
    // The step's text stands level with the middle of the animation.
    EXPECT_NEAR(shown.labelTop, 270, 15);
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmCompress *>(w) && w->isVisible());
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(Lomdex::ReservePath(dbPath))));
}

} // namespace
