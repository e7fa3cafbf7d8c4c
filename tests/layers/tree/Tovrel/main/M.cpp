#include "Tovrel/panels/Panel.h"
#include "Tovrel/ftp/FtpPanels.h"
