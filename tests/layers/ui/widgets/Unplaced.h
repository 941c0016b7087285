#pragma once

// An include of a folder that has no layer.
#include "views/Somewhere.h"
