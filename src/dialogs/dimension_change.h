// Setting the diagram's size by clicking its new lower right corner square.
#pragma once

void ChangeDimensions();
