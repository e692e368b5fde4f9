// formview: renders a form definition to PNG, offscreen (formview --help).

#include <iostream>
#include <string>
#include <vector>

#include "tools/formview/formview.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return formview::RunFormView(args, std::cout, std::cerr);
}
