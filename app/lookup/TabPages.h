#pragma once

#include "MainControls.h"
#include "MainServices.h"

// Creates the tab set with its five pages, each with a browser, a navigation toolbar and a
// loading marker, and the address bar of the Home page.
void buildTabPages(QWidget *central, MainControls &controls, const BrowserFactory &createBrowser);
