// formview: renders a form definition to PNG, offscreen (formview --help).

#include <iostream>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "timedmsg/programsettings.h"
#include "tools/formview/formview.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ui::KeepFacesIn(timedmsg::kFacesFolder);
  return formview::RunFormView(args, std::cout, std::cerr);
}
