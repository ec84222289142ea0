/*
 * Passes both cases to SetEnvironmentVariableA, which removes the variable on null.
 */
#include <windows.h>

#include "support/environment.h"

namespace testing_support {

void SetEnvironment(const char* name, const char* value) { ::SetEnvironmentVariableA(name, value); }

}  // namespace testing_support
