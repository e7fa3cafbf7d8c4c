#include "Quenta/Q.h"
#include "NewNameTable/N.h"
