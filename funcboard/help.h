#pragma once

#include "forms.h"

// The texts of funcboard's help window.
classroom::HelpText funcboardHelp();
