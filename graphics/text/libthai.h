#pragma once
// Internal: libthai, loaded when Thai text is first broken into words. Text without Thai never
// loads it, nor libdatrie beneath it (64 KB resident at start in a program that links them).

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

namespace ui {

struct LibThai {
  decltype(&::th_brk_new) th_brk_new = nullptr;
  decltype(&::th_brk_wc_find_breaks) th_brk_wc_find_breaks = nullptr;
};

// The library's functions, loaded on the first call; null when it cannot be loaded, and then
// Thai breaks only where the line-breaking rules alone allow.
const LibThai* LoadLibThai();

}  // namespace ui
