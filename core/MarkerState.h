#pragma once

// The loading marker of one tab from one timer tick to the next: lit on the first tick that
// sees its page loading, blinking while it loads, grey again once it has finished.
namespace MarkerState {

// The marker bitmaps by resource number.
enum Picture
{
    Unchanged = 0,
    LoadingPicture = 101,
    IdlePicture = 102,
    BlinkPicture = 103,
};

enum class Tooltip
{
    Unchanged,
    Loading,
    Idle,
};

struct Marker
{
    bool loading = false;
    // Kept from one load to the next; only ever toggled.
    bool blink = false;
};

struct Step
{
    Picture picture = Unchanged;
    Tooltip tooltip = Tooltip::Unchanged;
};

// One tick for a tab whose browser reports busy or not.
Step advance(Marker &marker, bool busy);

} // namespace MarkerState
