#pragma once

// Colliders and renderers share one box type; this header stays so physics code keeps its include.
#include "platform/math/Bounds.h"
