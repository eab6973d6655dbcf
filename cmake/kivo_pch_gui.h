// Precompiled header of the targets with windows: the core header and the
// widget base class.
#pragma once

#include "kivo_pch_core.h"

#include <QtWidgets/QWidget>
