// Linked with every object of the window logic and the kernel, and nothing else (CMakeLists.txt):
// that it links is the check.
int main() { return 0; }
