#pragma once

// The program's one entry. The `tumble` launcher calls it from main; as a shared library
// (libtumble_app.so) the game is entered through SDL_main, which is what SDL's Java activity looks up
// and runs on its own thread. Returns the program's exit status.
extern "C" int TumbleMain(int argc, char** argv);
