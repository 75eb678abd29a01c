#include "startup.h"

int main(int argc, char **argv)
{
    return RunTelequill(argc, argv);
}
