#pragma once

#include "MainControls.h"

// Creates the controls above the tab set: main toolbar, separator lines, user-ID box,
// Check button, auto-refresh labels and the site flag.
void buildTopBand(QWidget *central, MainControls &controls);
