#include "MarkerState.h"

namespace MarkerState {

Step advance(Marker &marker, bool busy)
{
    if (busy) {
        if (!marker.loading) {
            marker.loading = true;
            return {LoadingPicture, Tooltip::Loading};
        }
        marker.blink = !marker.blink;
        return {marker.blink ? LoadingPicture : BlinkPicture, Tooltip::Loading};
    }
    if (marker.loading) {
        marker.loading = false;
        return {IdlePicture, Tooltip::Idle};
    }
    return {};
}

} // namespace MarkerState
