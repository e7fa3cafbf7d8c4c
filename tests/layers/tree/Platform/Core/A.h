#pragma once
#include "Platform/Core/B.h"
#include "tests/support/TestEnv.h"
#include <QString>
#include "Quenta/Q.h"
