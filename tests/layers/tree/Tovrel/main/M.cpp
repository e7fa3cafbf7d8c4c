#include "Tovrel/panels/Panel.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/main/Form1.h"
