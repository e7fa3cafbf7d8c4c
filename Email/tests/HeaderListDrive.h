#pragma once
// Driving the real POP3 window the start-up registered, once it shows: its first activation runs
// (the window's own activation may have begun it already), and once the list is there
// ("Выполнить" enabled, or 30 s gone by) the action runs on the window. Between looks the drive
// goes back to the event loop, so the activation's own waits under it go on.

#include "Email/core/frmHeaderList.h"
#include "Platform/Forms/PlainControls.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace HeaderListDrive {

using Action = std::function<void(frmHeaderList &window)>;

inline void whenListed(frmHeaderList &window, Action act, QDeadlineTimer deadline = QDeadlineTimer(30000))
{
    window.Form_Activate();
    if (window.cmdOK->isEnabled() || deadline.hasExpired()) {
        act(window);
        return;
    }
    QPointer<frmHeaderList> guard(&window);
    QTimer::singleShot(20, &window, [guard, act = std::move(act), deadline] {
        if (guard)
            whenListed(*guard, act, deadline);
    });
}

// While it lives, the run's "frmHeaderList" shows for real and act runs on it once listed.
inline std::unique_ptr<TestEnv::RealWindow> realWindow(Action act)
{
    return std::make_unique<TestEnv::RealWindow>(frmHeaderList::kName, [act = std::move(act)](QWidget &top) {
        if (auto *window = dynamic_cast<frmHeaderList *>(&top))
            whenListed(*window, act);
    });
}

} // namespace HeaderListDrive
