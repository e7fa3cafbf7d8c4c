#include "Lomdex/L.h"
#include "Email/MDIForm1.h"
