#pragma once
#include "Low/A.hpp"
