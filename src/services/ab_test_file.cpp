/*
 * Turns the text of the A/B document into a RootObject, checking types and ranges on the way.
 * ParseAbTestFile takes each block through Section and each member through the Read overload that
 * fits the field's type, with the member lists in the header driving both loops of reads. The
 * helpers share no state; a problem leaves through Wrong as an exception carrying the member's
 * path, so the caller gets a complete object or none.
 */
#include "services/ab_test_file.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace kindling {
namespace {

using Json = nlohmann::json;

// Joins path and complaint, as in "ABTests.C.panel_size must not be negative".
[[noreturn]] void Wrong(const std::string& where, const char* what) { throw std::runtime_error(where + " " + what); }

// An absent member returns before `out` is touched, so the field keeps the zero it was initialised
// with. A member that is present but null is not absent: it fails the type check.
void Read(const Json& object, const char* name, const std::string& where, int& out) {
  auto found = object.find(name);
  if (found == object.end()) return;
  // True for signed and unsigned integers alike, but not for 3.0, which the parser holds as a
  // float.
  if (!found->is_number_integer()) Wrong(where + "." + name, "must be a whole number");
  // The reader keeps non-negative numbers unsigned, so each kind is checked as it is held.
  const bool fits = found->is_number_unsigned()
                        ? found->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                        : found->get<long long>() >= std::numeric_limits<int>::min() &&
                              found->get<long long>() <= std::numeric_limits<int>::max();
  if (!fits) Wrong(where + "." + name, "is beyond 32 bits");
  out = found->get<int>();
}

void Read(const Json& object, const char* name, const std::string& where, bool& out) {
  auto found = object.find(name);
  if (found == object.end()) return;
  if (!found->is_boolean()) Wrong(where + "." + name, "must be true or false");
  out = found->get<bool>();
}

void Read(const Json& object, const char* name, const std::string& where, float& out) {
  auto found = object.find(name);
  if (found == object.end()) return;
  // Accepts whole numbers too, so a multiplier may be written as 2 or 2.0.
  if (!found->is_number()) Wrong(where + "." + name, "must be a number");
  const double value = found->get<double>();
  // The range is checked while the value is still a double, since converting one beyond float's
  // range is undefined; 1e39 is refused here.
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) Wrong(where + "." + name, "is beyond a float");
  out = static_cast<float>(value);
}

void Read(const Json& object, const char* name, const std::string& where, std::string& out) {
  auto found = object.find(name);
  if (found == object.end()) return;
  if (!found->is_string()) Wrong(where + "." + name, "must be text");
  out = found->get<std::string>();
}

// The named member as an object, or an empty one when absent.
const Json& Section(const Json& object, const char* name, const std::string& where) {
  // Static because a reference to it is returned and has to outlive the call.
  static const Json empty = Json::object();
  auto found = object.find(name);
  if (found == object.end()) return empty;
  if (!found->is_object()) Wrong(where.empty() ? name : where + "." + name, "must be an object");
  return *found;
}

}  // namespace

char CaseLetter(int index) { return static_cast<char>('A' + index); }

RootObject ParseAbTestFile(std::string_view text) {
  // The false turns off the parser's own exceptions; bad text comes back as a discarded value,
  // which lets the next line throw the promised runtime_error.
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error("the A/B file is not JSON");
  if (!doc.is_object()) throw std::runtime_error("the A/B file is not a JSON object");
  RootObject root;
  const Json& ads = Section(doc, "custom_ads_units", "");
  Read(ads, "ios_fs", "custom_ads_units", root.custom_ads_units.ios_fs);
  Read(ads, "ios_rv", "custom_ads_units", root.custom_ads_units.ios_rv);

  const Json& defaults = Section(doc, "DefaultValues", "");
// The field's name is also the key looked up, letter case included, so renaming a field changes
// what is read from the document.
#define KINDLING_READ_DEFAULT(type, name) Read(defaults, #name, "DefaultValues", root.DefaultValues.name);
  KINDLING_DEFAULT_VALUES(KINDLING_READ_DEFAULT)
#undef KINDLING_READ_DEFAULT
  if (root.DefaultValues.ab_test_users < 0 || root.DefaultValues.ab_test_users > 100) {
    Wrong("DefaultValues.ab_test_users", "must be from 0 to 100");
  }

  const Json& tests = Section(doc, "ABTests", "");
  // A letter missing from the document reads from the empty section and leaves its case all zero,
  // which MyTestStatus counts as inactive.
  for (int i = 0; i < RootObject::kCases; ++i) {
    const std::string letter(1, CaseLetter(i));
    const Json& source = Section(tests, letter.c_str(), "ABTests");
    TestData& test = root.ABTests[static_cast<std::size_t>(i)];
    const std::string where = "ABTests." + letter;
#define KINDLING_READ_TEST(type, name) Read(source, #name, where, test.name);
    KINDLING_TEST_DATA(KINDLING_READ_TEST)
#undef KINDLING_READ_TEST
    if (test.panel_size < 0) Wrong(where + ".panel_size", "must not be negative");
  }
  return root;
}

}  // namespace kindling
