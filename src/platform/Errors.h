#pragma once
// The program's run-time errors: a missing object and an array index out of range. They travel as exceptions; every event handler catches what
// escapes it at its own edge (Guard.h) and shows it as a message.
#include <stdexcept>

namespace platform {

struct NilObjectException : std::runtime_error {
  NilObjectException() : std::runtime_error("NilObjectException") {}
};

struct OutOfBoundsException : std::out_of_range {
  OutOfBoundsException() : std::out_of_range("OutOfBoundsException") {}
};

}  // namespace platform
