// Opening the graphics screen: registers the linked drivers and fonts, then initgraph.
#pragma once

void OpenGraphics();
