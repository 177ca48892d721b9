#pragma once

#include "Favorites.h"

#include <QStringList>

// The favorites of the run, one list for every main window of the process: the file is read
// once, each change is written as it is made, and the window that ends the program writes the
// list once more.
struct SharedFavorites
{
    Favorites list;
    bool loaded = false;
    // The file as the run last read or wrote it: what another copy of the program changed
    // since is told from it.
    QStringList onDisk;
    // A save puts another copy's changes into the list, which is no change of the user's.
    bool saving = false;
    // The file exists but could not be read; it is left as it is.
    bool unreadable = false;
    // A failed save is told once, not once per change or per window.
    bool failureShown = false;
};
