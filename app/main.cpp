/*
 * Hands the whole start of the program to runTelequill and returns its exit code.
 */
#include "startup.h"

int main(int argc, char **argv)
{
    return runTelequill(argc, argv);
}
