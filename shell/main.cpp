/*
 * Program entry: passes the command line to RunQuendles and returns its exit code.
 */
#include "StartUp.h"

int main(int argc, char** argv)
{
    return RunQuendles(argc, argv);
}
