/*
 * Swaps the process layer's runner for a recording one around the base fixture's set-up, and
 * drives the panels by emitting their list views' mouse signals. A test adds rows first, asks for
 * a point on or below them, and hands that point to the click, so all coordinates passed between
 * these methods are list-view twips.
 */
#include "Tovrel/panels/tests/MenuFixture.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/ShellNames.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

void MenuFixture::SetUp()
{
    // The raw pointer is taken before the move because setRunner takes ownership; tests may read
    // it only until TearDown puts the earlier runner back.
    auto runner = std::make_unique<Proc::RecordingRunner>();
    m_runner = runner.get();
    m_previousRunner = Proc::setRunner(std::move(runner));
    FileOpFixture::SetUp();
    for (int n = 1; n <= 4; ++n)
        lv(n)->setView(Forms::ListView::lvwReport);
}

void MenuFixture::TearDown()
{
    // The base goes down while the recorder is still installed, so a process started during its
    // tear-down is recorded as well.
    FileOpFixture::TearDown();
    Proc::setRunner(std::move(m_previousRunner));
}

Forms::ListItem *MenuFixture::row(int n, const QString &text, const QString &kind, const QString &type, int record)
{
    Forms::ListItem *item = lv(n)->ListItems().Add(0, {}, text, kind, kind);
    item->setSubItems(1, type);
    item->setSubItems(5, QStringLiteral("0"));
    item->setSubItems(6, QString::number(record));
    QApplication::processEvents();
    return item;
}

void MenuFixture::pointOn(int n, Forms::ListItem *item, double &x, double &y)
{
    QApplication::processEvents();
    const QRect r = lv(n)->ItemRect(item, Forms::ListView::lvirLabel);
    x = Forms::Twips::fromPixelsX(r.left() + 4);
    y = Forms::Twips::fromPixelsY(r.center().y());
}

void MenuFixture::pointBelowRows(int n, double &x, double &y)
{
    x = Forms::Twips::fromPixelsX(10);
    // Height is already in twips, so only the 10 pixel margin is converted.
    y = lv(n)->Height() - Forms::Twips::fromPixelsY(10);
}

bool MenuFixture::rightClick(int n, double x, double y, int shift)
{
    bool opened = false;
    QTimer poll;
    // A menu that runs its own event loop keeps the emit below from returning; the timer fires
    // inside that loop and closes it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            opened = true;
            poll.stop();
            menu->close();
        }
    });
    poll.start(10);
    emit lv(n)->MouseDown(2, shift, x, y);
    emit lv(n)->MouseUp(2, shift, x, y);
    poll.stop();
    return opened;
}

bool MenuFixture::shown(const char *key) const
{
    Forms::PopupMenu *menu = m_form->panels().popMenu2();
    const int i = menu->IndexForKey(QString::fromLatin1(key));
    return i > 0 && menu->Visible(i);
}
