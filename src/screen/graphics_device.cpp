#include "screen/graphics_device.h"
// PENDING: to be written.
void OpenGraphics() {}
