// Moving all entries, or the marked ones, one square in the direction of an arrow key.
#pragma once

void MoveAllData();
void MoveMarkedData();
