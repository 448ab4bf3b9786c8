#include "platform/text/json_read.hpp"

#include <nlohmann/json.hpp>
#include <vector>

namespace kindling {
namespace {
using nlohmann::json;

// Builds the value as the library's event parser reports it (the library's own builder comes
// in two forms, with and without a filter, and with them two copies of the parser). `_open`
// holds the arrays and objects not yet closed, innermost last; only the innermost one grows, so
// the pointers stay valid.
class Builder {
 public:
  explicit Builder(std::string* error) : _error(error) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool b) { return Add(b); }
  bool number_integer(json::number_integer_t i) { return Add(i); }
  bool number_unsigned(json::number_unsigned_t u) { return Add(u); }
  bool number_float(json::number_float_t d, const json::string_t&) { return Add(d); }
  bool string(json::string_t& s) { return Add(std::move(s)); }
  bool binary(json::binary_t& b) { return Add(json::binary(std::move(b))); }
  bool key(json::string_t& k) {
    _key = std::move(k);
    return true;
  }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    if (_error) *_error = e.what();
    return false;
  }

  json& Root() { return _root; }

 private:
  json* Place(json&& value) {
    if (_open.empty()) {
      _root = std::move(value);
      return &_root;
    }
    json& into = *_open.back();
    if (into.is_array()) {
      into.push_back(std::move(value));
      return &into.back();
    }
    // A repeated key keeps its last value, as the library's own builder does.
    json& slot = into[_key];
    slot = std::move(value);
    return &slot;
  }
  bool Add(json&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json&& container) {
    _open.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    _open.pop_back();
    return true;
  }

  std::string* _error;
  json _root;
  std::vector<json*> _open;
  json::string_t _key;
};
}  // namespace

json ReadJson(std::string_view text, std::string* error) {
  Builder builder(error);
  if (!json::sax_parse(text, &builder)) return json(json::value_t::discarded);
  return std::move(builder.Root());
}

}  // namespace kindling
