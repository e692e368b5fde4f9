// docgen: writes docs/components.md from the components' class descriptions.
//   docgen                  prints it
//   docgen -o FILE          writes it to FILE
//   docgen --check FILE     exits with 1 when FILE differs from what it would write
// Errors are one line on standard error; the exit status is then 1.

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/headless/headlessdisplay.h"
#include "tools/docgen/componentdoc.h"
#include "ui/forms.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw core::Exception("cannot open '" + path + "': " + std::strerror(errno));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw core::Exception("cannot write '" + path + "': " + std::strerror(errno));
}

// The first line where the two differ, counted from 1.
int FirstDifferentLine(const std::string& a, const std::string& b) {
  int line = 1;
  for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
    line += a[i] == '\n' ? 1 : 0;
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!(argc == 1 || (argc == 3 && (mode == "-o" || mode == "--check"))))
      throw core::Exception("usage: docgen [-o FILE | --check FILE]");
    ui::TApplication application(std::make_unique<platform::HeadlessDisplay>(640, 480));
    const std::string text = docgen::ComponentsMarkdown(docgen::DocumentedClasses());
    if (argc == 1) {
      std::cout << text;
    } else if (mode == "-o") {
      WriteText(argv[2], text);
    } else if (const std::string current = ReadText(argv[2]); current != text) {
      std::cerr << "docgen: " << argv[2] << " differs from the code from line "
                << FirstDifferentLine(current, text) << " on; rewrite it with docgen -o " << argv[2]
                << "\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "docgen: " << error.what() << '\n';
    return 1;
  }
}
