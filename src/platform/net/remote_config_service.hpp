#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace kindling {

// A service that holds values per player: the game registers its defaults, fetches, activates
// what was fetched and reads values by key as text. Safe to use from any thread.
class RemoteConfigService {
 public:
  enum class TaskState { Canceled, Faulted, Completed };
  enum class FetchStatus { None, Success, Failure, Pending };
  enum class FailureReason { None, Error, Throttled };
  using Default = std::variant<int, float, std::string>;
  // Called once per fetch, on whatever thread the service finishes on (natively not the main one).
  using FetchDone = std::function<void(TaskState)>;

  struct Value {
    std::string text;
    bool fetched = false;  // from the activated fetch, not a default
  };

  static inline RemoteConfigService* Current = nullptr;  // null: the game runs on its own values

  virtual void SetDefaults(std::map<std::string, Default> defaults) = 0;
  // Always asks the server (no cached answer is reused).
  virtual void FetchAsync(FetchDone done) = 0;
  // Makes the last fetched values the ones Get answers; false when there was nothing new.
  virtual bool Activate() = 0;
  virtual Value Get(const std::string& key) const = 0;
  virtual FetchStatus LastFetchStatus() const = 0;
  virtual FailureReason LastFailureReason() const = 0;
  virtual std::string ThrottledEndTime() const = 0;
  virtual std::string LastFetchTime() const = 0;
  virtual ~RemoteConfigService() = default;
};

}  // namespace kindling
