#pragma once

namespace platform {

/// An ad request with no targeting and no options.
class AdRequest {
 public:
  class Builder {
   public:
    /// A default request (recorded as "CreateAdRequest").
    [[nodiscard]] AdRequest Build() const;
  };

  /// Which request this is, for the call log.
  [[nodiscard]] int id() const noexcept { return id_; }

 private:
  explicit AdRequest(int id) : id_(id) {}
  int id_;
};

}  // namespace platform
