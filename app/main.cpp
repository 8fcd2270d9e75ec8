#include <cstdio>

int main()
{
    std::fputs("Jorvaste 95: the game window is not built yet.\n", stderr);
    return 1;
}
