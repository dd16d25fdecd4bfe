#pragma once

#include "forms.h"

// The texts of ratetri's help window.
classroom::HelpText ratetriHelp();
