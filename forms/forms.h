#pragma once

// The forms layer: windows, controls, drawing surfaces and the runtime services the
// form programs are written against, with the classroom pieces every window offers
// (the help window and the program icon).

#include "colour.h"
#include "container.h"
#include "controls.h"
#include "convert.h"
#include "floodfill.h"
#include "font.h"
#include "form.h"
#include "helptext.h"
#include "picturebox.h"
#include "runtime.h"
#include "surface.h"
