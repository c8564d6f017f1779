#pragma once
// A value or the text of what went wrong. Failures travel as values: no exception leaves a layer.

#include <optional>
#include <string>
#include <utility>

namespace zoptra {

template <class T>
class [[nodiscard]] Result {
  public:
    static Result Ok(T value) { return Result(std::move(value)); }
    // The text is moved in; clang-tidy 14 does not see the move inside a class template.
    static Result Fail(std::u16string error) {  // NOLINT(performance-unnecessary-value-param)
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    const T* operator->() const { return &*value_; }

    T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

    // Empty when ok().
    const std::u16string& error() const { return error_; }

  private:
    Result() = default;
    explicit Result(T value) : value_(std::move(value)) {}

    std::optional<T> value_;
    std::u16string error_;
};

// Success or the text of what went wrong, for operations without a value.
class [[nodiscard]] Status {
  public:
    static Status Ok() { return Status(); }
    static Status Fail(std::u16string error) {
        Status s;
        s.failed_ = true;
        s.error_ = std::move(error);
        return s;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::u16string& error() const { return error_; }

  private:
    bool failed_ = false;
    std::u16string error_;
};

}  // namespace zoptra
