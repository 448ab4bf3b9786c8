#pragma once
#include "platform/scene/object_template.hpp"

namespace kindling {

// The data asset that names the worker template the roster copies.
struct EmployeeList {
  ObjectTemplate employees;  // its root carries an EmployeeScript
};

}  // namespace kindling
