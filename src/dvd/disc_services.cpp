/*
 * Wraps the platform's Linux services so that volume_label goes through disc_volume_label, which
 * asks an image or device for its own label, while free_bytes and request_shutdown pass straight
 * through.
 */
#include "dvd/disc_services.h"

#include "dvd/disc_location.h"

namespace dvd {
namespace {

class DiscServices final : public platform::SystemServices {
 public:
  explicit DiscServices(platform::SystemServices& system) : system_(system) {}
  std::optional<std::string> volume_label(const std::string& path) override {
    return disc_volume_label(system_, path);
  }
  std::optional<uint64_t> free_bytes(const std::string& folder) override { return system_.free_bytes(folder); }
  bool request_shutdown() override { return system_.request_shutdown(); }

 private:
  platform::SystemServices& system_;
};

}  // namespace

platform::SystemServices& disc_services() {
  // Built on the first call around linux_services, then the same object is returned each time.
  static DiscServices services(platform::linux_services());
  return services;
}

}  // namespace dvd
