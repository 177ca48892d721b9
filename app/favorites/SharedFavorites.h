#pragma once

#include "Favorites.h"

// The favorites of the run, one list for every main window of the process: the file is read
// once, and whichever window closes last writes what any of them added.
struct SharedFavorites
{
    Favorites list;
    bool loaded = false;
    // The file exists but could not be read; it is left as it is.
    bool unreadable = false;
    // A failed save is told once, not once per window.
    bool failureShown = false;
};
