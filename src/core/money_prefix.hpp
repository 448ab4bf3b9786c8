#pragma once
#include <cstdint>
#include <string_view>

namespace kindling {

// Magnitude of an amount: each step is a factor of 1000. The member names are the printed
// suffixes. Amounts keep counting past MAX; such steps have no name and print as their number.
enum class MoneyPrefix : std::int32_t {
  EMPTY = 0, K, M, B, T, Q,
  aa, bb, cc, dd, ee, ff, gg, hh, ii, jj, kk, ll, mm, nn, oo, pp, qq, rr, ss, tt, uu, vv, ww, xx, yy, zz,
  aaa, bbb, ccc, ddd, eee, fff, ggg, hhh, iii, jjj, kkk, lll, mmm, nnn, ooo, ppp, qqq, rrr, sss, ttt, uuu,
  vvv, www, xxx, yyy, zzz,
  MAX,
};

// True for EMPTY through MAX, the steps that print as a name.
constexpr bool HasMoneyPrefixName(MoneyPrefix prefix) {
  return prefix >= MoneyPrefix::EMPTY && prefix <= MoneyPrefix::MAX;
}

// The printed suffix ("" for EMPTY, "K", ..., "zzz", "MAX"); "" for a step without a name.
std::string_view MoneyPrefixName(MoneyPrefix prefix);

}  // namespace kindling
