#pragma once
// untLCD: every exchange with the display on the display port handle.

#include "protocol/DisplayModels.h"
#include "protocol/LcdAuth.h"
#include "protocol/LcdConfig.h"
#include "protocol/LcdDiscovery.h"
#include "protocol/LcdPort.h"
#include "protocol/LcdSettings.h"
#include "protocol/LcdTransfer.h"
#include "protocol/Messages.h"
