#pragma once

#include "helpwindow.h"

// The texts of funcboard's help window.
classroom::HelpText funcboardHelp();
