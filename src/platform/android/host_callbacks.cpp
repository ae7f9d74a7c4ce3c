/*
 * Forwards the publishing and sending of host callbacks to the current machine, which holds the
 * published pairs and the queue.
 */
#include "platform/android/host_callbacks.h"

#include "platform/android/vm.h"

namespace engine::android {

void publish_host_callback(std::string object, std::string method) {
  vm().publish_callback(std::move(object), std::move(method));
}

bool send_host_callback(std::string object, std::string method, std::string arg) {
  return vm().send_callback(std::move(object), std::move(method), std::move(arg));
}

}  // namespace engine::android
