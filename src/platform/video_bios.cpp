#include "platform/video_bios.h"
