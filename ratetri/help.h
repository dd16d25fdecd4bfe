#pragma once

#include "helpwindow.h"

// The texts of ratetri's help window.
classroom::HelpText ratetriHelp();
