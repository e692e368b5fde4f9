#pragma once
// ScopedFlag: holds a flag set for the length of a scope and puts its old value back on
// every path, for the guards that stop a setter or an aligner from re-entering itself.

namespace core {

class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = old_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  bool old_;
};

}  // namespace core
