#pragma once
// A graphical command button of the mail windows: a picture in place of a caption.

#include <QString>

namespace Forms {
class CommandButton;
}

namespace PerivoWindows {

// The button shows the first icon of the theme among names (blank-separated), or, where the
// theme has none, a small picture of the character fallback; its caption is emptied.
void setButtonPicture(Forms::CommandButton *button, const QString &names, const QString &fallback);

} // namespace PerivoWindows
