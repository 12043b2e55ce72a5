#pragma once
// The seam through which a route computation keeps the window responsive and
// can be stopped: the progress dialog's "Interrompre" sets the flag while
// pending messages are dispatched by the pump. A batch gives no pump.
#include <atomic>
#include <functional>

struct RouteCancel {
    const std::atomic<bool>* flag = nullptr;
    // Dispatches pending messages for up to the given milliseconds.
    std::function<void(int milliseconds)> pump;

    bool Requested() const { return flag && flag->load(); }
    // Pumps, then tells whether the computation is to stop.
    bool PumpAndCheck(int milliseconds) const
    {
        if (pump) pump(milliseconds);
        return Requested();
    }
};
