// Any text: the reader either reads it or raises EReadError, and leaves the root with
// no component of its own. What it reads, it writes in a form that reads back to the
// same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/streaming.h"
#include "core/sysutils.h"
#include "testclasses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  testclasses::SetterLog().clear();
  testclasses::TTestForm form(nullptr);
  try {
    core::ReadComponent(form, text, "Fuzz.dfm");
  } catch (const core::EReadError&) {
    if (form.ComponentCount() != 0) std::abort();
    return 0;
  }
  std::string written = core::WriteComponent(form);
  testclasses::TTestForm again(nullptr);
  core::ReadComponent(again, written, "Written.dfm");
  if (core::WriteComponent(again) != written) std::abort();
  return 0;
}
