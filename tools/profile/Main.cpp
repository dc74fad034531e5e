// tumble-profile: the save on the command line, for testers and support. It runs the game's own
// services on the save, so what it books is what the game would book.
// Exit status: 0 done, 1 refused (nothing changed), 2 bad arguments, 3 the save could not be used.
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/PreferenceStore.hpp"
#include "ProfileCommands.hpp"
#include "ProfileSession.hpp"

#include <exception>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    using namespace Tumble::Profile;
    ProfileOptions options;
    try
    {
        options = ProfileOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    }
    catch (const UsageError& e)
    {
        std::cerr << "tumble-profile: " << e.what() << "\n\n" << ProfileOptions::Usage();
        return 2;
    }
    if (options.Help)
    {
        std::cout << ProfileOptions::Usage();
        return 0;
    }
    // The services' own lines are for the game's log; the tool speaks JSON on stdout.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
    try
    {
        ProfileSession session(options);
        std::ostringstream out;
        ProfileCommands::Run(options, out);
        session.Save();
        std::cout << out.str();
        std::cout.flush();
        return std::cout ? 0 : 3;
    }
    catch (const UsageError& e)
    {
        std::cerr << "tumble-profile: " << e.what() << "\n\n" << ProfileOptions::Usage();
        return 2;
    }
    catch (const Refused& e)
    {
        std::cerr << "tumble-profile: " << e.what() << "\n";
        return 1;
    }
    catch (const Engine::PreferenceStore::Failure& e)
    {
        std::cerr << "tumble-profile: the save cannot be used: " << e.what()
                  << (e.Damaged() ? "; it was left as it is" : "") << "\n";
        return 3;
    }
    catch (const std::exception& e)
    {
        std::cerr << "tumble-profile: " << e.what() << "\n";
        return 3;
    }
}
