#pragma once

// An upward include the layer check must report.
#include "app/commands.h"
