#pragma once

#include "ProfileOptions.hpp"

#include <ostream>
#include <stdexcept>

namespace Tumble::Profile
{

// A command the game's rules turn down (a debit the wallet refuses, nothing to claim ...): the reason
// goes to stderr, nothing has changed, and the tool exits with 1.
class Refused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Runs one command on an open session and prints its JSON answer. Throws Refused or UsageError.
class ProfileCommands
{
public:
    static void Run(const ProfileOptions& options, std::ostream& out);
};

} // namespace Tumble::Profile
