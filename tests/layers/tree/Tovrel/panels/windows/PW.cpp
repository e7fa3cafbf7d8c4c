#include "Tovrel/panels/windows/PW.h"
#include "Tovrel/panels/Panel.h"
