#include "Tovrel/main/ShellStartup.h"
