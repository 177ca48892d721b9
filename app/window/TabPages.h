#pragma once

#include "MainServices.h"
#include "TabList.h"

class QWidget;

// Creates the tab set with its five pages, each with a browser, a navigation toolbar and a
// loading marker, and the address bar of the Home page.
TabList buildTabPages(QWidget *central, const BrowserFactory &createBrowser);
