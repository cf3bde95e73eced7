#include <cstdio>

int main() {
    std::puts("Tillwright 1.1");
    return 0;
}
