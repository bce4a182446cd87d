#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A failure of the preference store or of a saved file: the folder cannot be
// used, another process holds it, the file is damaged or a write was refused.
// The message is meant for the player's eyes as much as for the log.
class StoreError : public std::runtime_error {
  public:
    // Damaged and Foreign name a file that is not a store this game can use
    // (it has been left as it is); ReadOnly a store that cannot be written (a
    // read-only file or folder); everything else is Other.
    enum class Kind { Other, Damaged, Foreign, ReadOnly };

    explicit StoreError(const std::string& what, Kind kind = Kind::Other)
        : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

// Text that is not the JSON (or CBOR) form of the record it is read into.
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
