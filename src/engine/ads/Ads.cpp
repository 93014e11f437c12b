/*
 * Keeps one plain pointer that nothing here deletes; Install returns the old one for restoring.
 */
#include "engine/ads/AdService.h"

namespace engine {
namespace {

AdService* current = nullptr;

}  // namespace

AdService* Ads::Service() { return current; }

AdService* Ads::Install(AdService* service) {
  AdService* before = current;
  current = service;
  return before;
}

}  // namespace engine
