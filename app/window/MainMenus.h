#pragma once

#include "MainMenuActions.h"

class QMainWindow;

// Builds the menu bar and the two pop-up menus of the main window with their design-time
// captions, shortcuts and check marks.
MainMenuActions buildMainMenus(QMainWindow *window);
