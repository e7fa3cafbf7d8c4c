#pragma once
// The windows' part of the programs' help (HelpPages): F1 in a window, and the page shown above
// a modal window, which takes every key and click of the program.

#include "Quenta/HelpPages.h"

class QWidget;

namespace HelpPages {

// F1 anywhere in window (no Shift, Ctrl or Alt) runs help; the page above a modal window is
// installed with it.
void bindF1(QWidget *window, std::function<void()> help);

// Installs the page above a modal window (setModalPage): a window of the modal window's own,
// "frmHelpPage", closed with Escape. The programs install it through registerQuentaDialogs.
void installModalPage();

} // namespace HelpPages
