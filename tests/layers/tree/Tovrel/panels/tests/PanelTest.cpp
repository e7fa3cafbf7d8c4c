#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/ftp/FtpPanels.h"
