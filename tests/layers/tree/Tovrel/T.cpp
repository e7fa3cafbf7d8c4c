#include "Perivo/Perivo.h"
#include "Sorvik/Form1.h"
