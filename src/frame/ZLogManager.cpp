/*
 * Writes error lines to stderr, adding the object's name when one is given; when writes() is false
 * both bodies do nothing.
 */
#include "frame/ZLogManager.h"

#include <iostream>

void ZLogManager::Log(const std::string& obj) {
  if constexpr (writes()) std::cerr << "error: " << obj << "\n";
}

void ZLogManager::Log(const std::string& obj, engine::GameObject* obj2) {
  if constexpr (writes()) {
    std::cerr << "error: " << obj;
    if (obj2) std::cerr << " (" << obj2->name() << ")";
    std::cerr << "\n";
  }
}
