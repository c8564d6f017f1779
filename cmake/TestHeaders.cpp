// The translation unit that precompiles the test programs' headers (cmake/ZoptraTargets.cmake).
