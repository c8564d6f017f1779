#pragma once
// Environment variables set for one test, or for as long as an object lives, and put back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace zoptra {

// setenv and unsetenv, which the Windows C runtime names _putenv_s (an empty value unsets there).
inline void SetEnvironmentVariable(const char* name, const char* value) {
#if defined(_WIN32)
    ::_putenv_s(name, value ? value : "");
#else
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
#endif
}

// Environment variables changed for a while: the old values come back when the object goes.
class EnvironmentChanges {
  public:
    EnvironmentChanges() = default;
    ~EnvironmentChanges() { Restore(); }
    EnvironmentChanges(const EnvironmentChanges&) = delete;
    EnvironmentChanges& operator=(const EnvironmentChanges&) = delete;

    // value nullptr unsets the variable.
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        SetEnvironmentVariable(name, value);
    }
    void Restore() {
        for (const auto& [name, value] : saved_) {
            SetEnvironmentVariable(name.c_str(), value ? value->c_str() : nullptr);
        }
        saved_.clear();
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A fixture that sets environment variables for one test and puts the old values back.
class ScopedEnvironment : public ::testing::Test {
  protected:
    void Set(const char* name, const char* value) { changes_.Set(name, value); }
    void TearDown() override { changes_.Restore(); }

  private:
    EnvironmentChanges changes_;
};

}  // namespace zoptra
