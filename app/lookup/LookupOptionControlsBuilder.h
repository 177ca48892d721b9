#pragma once

#include "MainControls.h"

// Creates the option controls of the four lookup tabs with their design-time lists,
// captions and tooltips, on the pages of tabs.
void buildLookupOptionControls(const std::array<BrowserTab *, TabCount> &tabs,
                               LookupOptionControls &options);
