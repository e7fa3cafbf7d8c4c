#include "Quenta/Q.h"
#include "Quenta/windows/QW.h"
