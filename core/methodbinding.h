#pragma once
// How an event is bound to a published method: what a method's type says of the
// parameters it takes, and what the event's std::function then holds, from which the
// form writer names the method again. Used by ClassBuilder's Event() and Method().

#include <functional>
#include <memory>
#include <utility>

#include "core/classes.h"

namespace core {

class TMethodInfo;

namespace detail {

template <typename F>
struct FunctionSignature;
template <typename Sig>
struct FunctionSignature<std::function<Sig>> {
  using type = Sig;
};

template <typename M>
struct MethodTraits;
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...)> {
  using Class = C;
  using Signature = R(A...);
  using Invoker = std::function<R(TPersistent*, A...)>;
};
template <typename C, typename R, typename... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodTraits<R (C::*)(A...)> {};

// What an event's std::function holds when it is bound to a published method, so that
// the writer can name the method again.
template <typename Sig>
struct MethodClosure;
template <typename R, typename... A>
struct MethodClosure<R(A...)> {
  TPersistent* instance;
  const TMethodInfo* method;
  std::shared_ptr<const std::function<R(TPersistent*, A...)>> invoke;
  R operator()(A... args) const { return (*invoke)(instance, std::forward<A>(args)...); }
};

}  // namespace detail

}  // namespace core
