#pragma once

#include "forms.h"

namespace ratetri {

// The texts of ratetri's help window.
classroom::HelpText ratetriHelp();

} // namespace ratetri
