#pragma once
  #  include <Mirvane/M.h>
