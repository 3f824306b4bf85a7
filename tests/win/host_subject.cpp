// A stand-in for the program, without Qt: it carries the program's resources and sets up its
// console as the program does. With "destinations" it only answers, in its exit code, which of its
// standard streams the C runtime has somewhere to send: 1 stdout, 2 stderr.
#include "console.h"

#include <cstdio>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "destinations") == 0) {
        return (tlv::win::hasDestination(stdout) ? 1 : 0) | (tlv::win::hasDestination(stderr) ? 2 : 0);
    }
    tlv::win::attachConsoleForDiagnostics();
    std::printf("from printf\n");
    std::cout << "from cout" << std::endl;
    std::fprintf(stderr, "from stderr\n");
    std::fflush(stdout);
    return 0;
}
