#include "Quenta/Q.h"
#include "Perivo/Perivo.h"
