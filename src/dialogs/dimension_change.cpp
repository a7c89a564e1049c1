#include "dialogs/dimension_change.h"
// PENDING: to be written.
void ChangeDimensions() {}
