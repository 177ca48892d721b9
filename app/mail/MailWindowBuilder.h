#pragma once

#include "MailControls.h"

class QMainWindow;

// Makes the controls and menus of a mail window inside window, named, captioned and laid out.
MailControls buildMailControls(QMainWindow *window);
