// The program's entry point: the framework's, as on Windows.
#include "platform/mfc/app.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
