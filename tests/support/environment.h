#pragma once
// Setting the process's environment in a test, the same way on every system.
namespace testing_support {

// Sets `name` to `value`, or removes it when `value` is null.
void SetEnvironment(const char* name, const char* value);

}  // namespace testing_support
