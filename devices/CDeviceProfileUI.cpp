#include "devices/CDeviceProfileUI.h"
