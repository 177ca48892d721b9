#pragma once

#include "Favorites.h"

// The favorites of the run, one list for every main window of the process: the file is read
// once, each change is written as it is made, and the window that ends the program writes the
// list once more.
struct SharedFavorites
{
    Favorites list;
    bool loaded = false;
    // The file exists but could not be read; it is left as it is.
    bool unreadable = false;
    // A failed save is told once, not once per change or per window.
    bool failureShown = false;
};
