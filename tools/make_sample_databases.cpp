// Writes the sample model databases and their "version_control.ini" into the
// folder given, for the build to place beside the programs.
//
//   esc-make-sample-databases <folder>
#include "support/sample_catalogue.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (!support::WriteSampleDatabases(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write the sample databases into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
