#include "Low/A.hpp"
#include "High/Forward.hpp"
