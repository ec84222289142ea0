/*
 * Changes the process's environment through setenv, replacing any old value, or unsetenv.
 */
#include <stdlib.h>

#include "support/environment.h"

namespace testing_support {

void SetEnvironment(const char* name, const char* value) {
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

}  // namespace testing_support
