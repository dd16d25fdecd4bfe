#pragma once

#include "helpwindow.h"

// The texts of parastep's help window.
classroom::HelpText parastepHelp();
