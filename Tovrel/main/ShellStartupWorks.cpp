#include "Tovrel/main/ShellStartupWorks.h"

#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/works/frmWorkProp.h"

namespace ShellStartup {

void installWorks()
{
    frmWorkProp::registerWindow([](const QString &caption) {
        QString title = caption;
        return BrowseForFolder(0, title, 0, QString(), 0, false);
    });
}

} // namespace ShellStartup
