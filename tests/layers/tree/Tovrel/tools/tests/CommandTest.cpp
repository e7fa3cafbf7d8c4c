#include "Tovrel/main/Form1.h"
