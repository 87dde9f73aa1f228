/*
 * Program entry point: hands the arguments unchanged to quorvane_main and returns its result.
 */
#include "app/program.h"

int main(int argc, char** argv) { return quorvane_main(argc, argv); }
