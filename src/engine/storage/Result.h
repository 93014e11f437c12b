#pragma once

#include <string>
#include <utility>
#include <variant>

namespace engine {

// The outcome of a storage operation that can fail on bad input or a failing disk: either a value
// or one line of text saying what went wrong. Storage code never throws to its callers; it
// returns one of these instead.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}

  static Result Failure(std::string error) { return Result(FailureTag{}, std::move(error)); }

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // Only valid when Ok().
  const T& Value() const& { return std::get<0>(state_); }
  T& Value() & { return std::get<0>(state_); }
  T&& Value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return Value(); }
  T& operator*() & { return Value(); }
  const T* operator->() const { return &Value(); }
  T* operator->() { return &Value(); }

  // Empty when Ok().
  const std::string& Error() const {
    static const std::string none;
    return Ok() ? none : std::get<1>(state_);
  }

 private:
  struct FailureTag {};
  Result(FailureTag, std::string error) : state_(std::in_place_index<1>, std::move(error)) {}

  std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  static Result Success() { return Result(true, {}); }
  static Result Failure(std::string error) { return Result(false, std::move(error)); }

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  Result(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}

  bool ok_;
  std::string error_;
};

}  // namespace engine
