#pragma once

#include "helpwindow.h"

namespace parastep {

// The texts of parastep's help window.
classroom::HelpText parastepHelp();

} // namespace parastep
