#include "seats.h"

Seats::Seats() {
    Tou.onMouseMove.bind(this, &Seats::Tou_MouseMove);
    Winsock1.onClose = [this] { Winsock1_Close(); };
    // A call is no binding.
    Tou_Click(1);
}
