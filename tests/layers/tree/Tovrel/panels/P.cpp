#include "Tovrel/panels/Panel.h"
#include "Tovrel/dialogs/Box.h"
#include "Tovrel/mainframe/Frame.h"
#include "Tovrel/main/ShellNames.h"
#include "../ftp/FtpPanels.h"
#include <Tovrel/works/WorkList.h>
#include "Tovrel/webcache/CacheView.h"
#include "Tovrel/panels/windows/PW.h"
