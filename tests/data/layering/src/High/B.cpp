#include "High/B.hpp"
