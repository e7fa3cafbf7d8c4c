#include "Quenta/windows/QW.h"
#include "Quenta/Q.h"
