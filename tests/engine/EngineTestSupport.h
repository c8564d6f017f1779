#pragma once
// What the engine's tests share: a wait on the test thread's task loop for the end of a job.

#include <filesystem>
#include <functional>
#include <string>

#include "tests/engine/EngineFakes.h"

namespace zoptra::testing {

// Item row of "CP850": position 6, flash address 00032000, file 850_80x40.bin.
inline constexpr int kCp850Row = 5;

// Runs the thread's task loop until the host has seen the end of the job; false when it did not end
// within the guard (a hang).
bool RunUntilFinished(const RecordingHost& host, int guardMs = 120000);
// Runs the thread's task loop until the condition holds; false when it did not within the guard.
bool RunUntil(const std::function<bool()>& condition, int guardMs = 120000);

// A file of the test's own in a fresh temporary folder.
std::string WriteTempFile(const std::string& name, const std::string& bytes);

// bytes of a recognisable pattern.
std::string Pattern(std::size_t size, unsigned seed = 1);

}  // namespace zoptra::testing
