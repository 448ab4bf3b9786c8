#pragma once
#include <string_view>

namespace kindling {

// What the level-up panel hands to the advertising layer: an interstitial request under its
// analytics placement. The advertising manager implements it and registers itself in Current
// while it lives; without one no interstitial is asked for.
class InterstitialRequests {
 public:
  static inline InterstitialRequests* Current = nullptr;

  virtual void ShowInterstitial(std::string_view placement) = 0;

 protected:
  ~InterstitialRequests() = default;
};

// The rating prompt's like-us panel. The rate prompt implements it and registers itself in
// Current while it lives; without one the rule still runs and stores its date, but nothing shows.
class RatePrompt {
 public:
  static inline RatePrompt* Current = nullptr;

  virtual void ShowLikeUsPanel() = 0;

 protected:
  ~RatePrompt() = default;
};

}  // namespace kindling
