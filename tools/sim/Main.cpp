// tumble-sim: plays one level on the real gameplay controller, headless, and prints what happened.
// Exit status: 0 when the level was played, 2 for bad input (options, level file, script), 1 otherwise.
#include "Simulator.hpp"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace Tumble::Sim;
    try
    {
        SimOptions options = SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
        if (options.Help)
        {
            std::cout << SimOptions::Usage();
            return 0;
        }
        Simulator(std::move(options)).Run(std::cout);
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    catch (const InputError& e)
    {
        std::cerr << "tumble-sim: " << e.what() << "\n";
        return 2;
    }
    catch (const std::exception& e)
    {
        std::cerr << "tumble-sim: internal error: " << e.what() << "\n";
        return 1;
    }
}
