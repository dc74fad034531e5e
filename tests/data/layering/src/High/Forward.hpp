#pragma once
// A header of its own needs what it includes.
#include "High/B.hpp"
