// The game program until the tumble program runs the game as its default entry.
#include "Controllers/Views/GameShell.hpp"

int main(int argc, char** argv)
{
    return SW::Controllers::Views::GameShell::Main(argc, argv);
}
