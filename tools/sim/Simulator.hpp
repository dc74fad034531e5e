#pragma once

#include "SimOptions.hpp"

#include <ostream>
#include <string>

namespace Tumble::Sim
{

// Plays one level as the options say and writes its lines to `out`. Bad input throws InputError
// before anything is written for the level.
class Simulator
{
public:
    explicit Simulator(SimOptions options) : m_options(std::move(options)) {}
    void Run(std::ostream& out);

private:
    SimOptions m_options;
};

} // namespace Tumble::Sim
