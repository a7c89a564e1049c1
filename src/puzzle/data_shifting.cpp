#include "puzzle/data_shifting.h"
// PENDING: to be written.
void MoveAllData() {}
void MoveMarkedData() {}
