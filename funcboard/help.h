#pragma once

#include "forms.h"

namespace funcboard {

// The texts of funcboard's help window.
classroom::HelpText funcboardHelp();

} // namespace funcboard
