/*
 * Turns a magnitude step into its printed suffix by using the enum's value as an index into a
 * fixed table.
 */
#include "core/money_prefix.hpp"

#include <array>

namespace kindling {
namespace {
constexpr std::array<std::string_view, 59> kNames = {
    "",    "K",   "M",   "B",   "T",   "Q",   "aa",  "bb",  "cc",  "dd",  "ee",  "ff",
    "gg",  "hh",  "ii",  "jj",  "kk",  "ll",  "mm",  "nn",  "oo",  "pp",  "qq",  "rr",
    "ss",  "tt",  "uu",  "vv",  "ww",  "xx",  "yy",  "zz",  "aaa", "bbb", "ccc", "ddd",
    "eee", "fff", "ggg", "hhh", "iii", "jjj", "kkk", "lll", "mmm", "nnn", "ooo", "ppp",
    "qqq", "rrr", "sss", "ttt", "uuu", "vvv", "www", "xxx", "yyy", "zzz", "MAX",
};
// This checks the count, not the order: a step added before MAX stops the build until the table
// grows, but its name must still be put in the matching place.
static_assert(kNames.size() == static_cast<std::size_t>(MoneyPrefix::MAX) + 1);
}  // namespace

std::string_view MoneyPrefixName(MoneyPrefix prefix) {
  if (!HasMoneyPrefixName(prefix)) return {};
  return kNames[static_cast<std::size_t>(prefix)];
}

}  // namespace kindling
