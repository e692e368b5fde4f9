#pragma once
// Identifier tables of published types: an enumeration's identifiers, and integer
// types whose values may have names (colours). One table per type, shared by the form
// reader, the writer and their error messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

// The identifiers of one enumeration in ordinal order: the one table that the reader,
// the writer and the error messages share.
class EnumInfo {
 public:
  constexpr EnumInfo(std::string_view typeName, std::span<const std::string_view> idents)
      : typeName_(typeName), idents_(idents) {}

  constexpr std::string_view TypeName() const { return typeName_; }
  constexpr int Count() const { return static_cast<int>(idents_.size()); }
  // The identifier of an ordinal; empty when the ordinal has none.
  constexpr std::string_view Ident(std::int64_t ordinal) const {
    return ordinal >= 0 && ordinal < Count() ? idents_[static_cast<std::size_t>(ordinal)]
                                             : std::string_view();
  }
  // The ordinal of an identifier, compared case-insensitively.
  std::optional<int> Find(std::string_view ident) const;
  // Every identifier in ordinal order, joined by ", ", for messages that list the choices.
  std::string Identifiers() const;

 private:
  std::string_view typeName_;
  std::span<const std::string_view> idents_;
};

// An enumeration's identifier table, typed. Keep it as a namespace-scope constant
// (MakeEnumTable) so the descriptions that point into it never outlive it.
template <typename E, std::size_t N>
class EnumTable {
 public:
  constexpr EnumTable(std::string_view typeName, const std::string_view (&idents)[N])
      : typeName_(typeName) {
    for (std::size_t i = 0; i < N; ++i)
      idents_[i] = idents[i];
  }

  constexpr std::string_view operator[](E value) const {
    auto i = static_cast<std::size_t>(value);
    return i < N ? idents_[i] : std::string_view();
  }
  std::optional<E> Find(std::string_view ident) const {
    auto i = Info().Find(ident);
    return i ? std::optional<E>(static_cast<E>(*i)) : std::nullopt;
  }
  constexpr EnumInfo Info() const { return EnumInfo(typeName_, idents_); }
  static constexpr std::size_t size() { return N; }

 private:
  std::string_view typeName_;
  std::array<std::string_view, N> idents_{};
};

template <typename E, std::size_t N>
constexpr EnumTable<E, N> MakeEnumTable(std::string_view typeName,
                                        const std::string_view (&idents)[N]) {
  return EnumTable<E, N>(typeName, idents);
}

// A named value of an integer type, as colours have (clBtnFace).
struct IntIdent {
  std::int64_t value;
  std::string_view ident;
};

// An integer property's type: its range and, optionally, identifiers for some values
// (a colour is written as its name when it has one, else as a number). The identifier
// array must outlive the type: keep both as namespace-scope constants.
struct IntegerType {
  constexpr IntegerType(std::int64_t minValue, std::int64_t maxValue,
                        std::span<const IntIdent> identifiers = {})
      : min(minValue), max(maxValue), idents(identifiers) {}

  std::optional<std::int64_t> FindIdent(std::string_view ident) const;
  std::optional<std::string_view> IdentOf(std::int64_t value) const;

  std::int64_t min;
  std::int64_t max;
  std::span<const IntIdent> idents;
};

// Raises ERangeError ("Width must lie in -1000000..1000000, not 2147483647") when value lies
// outside type's range: a setter's check of what the form reader checks on reading.
void RequireInRange(std::int64_t value, const IntegerType& type, std::string_view property);

inline constexpr IntegerType kInt32{std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};

}  // namespace core
