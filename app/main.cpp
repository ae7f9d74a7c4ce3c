/*
 * Hands the arguments after the program name to the program and returns its result as the exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return townheist::run_program(args, std::cout, std::cerr);
}
