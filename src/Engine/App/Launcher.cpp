// The `tumble` program: a launcher over the game's entry, which is also what the shared library
// offers a phone's activity.
#include "Engine/App/ProgramEntry.hpp"

int main(int argc, char** argv)
{
    return TumbleMain(argc, argv);
}
