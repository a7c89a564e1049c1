#include "platform/keyboard_bios.h"
