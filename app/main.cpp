#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/app.h"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  engine::Application app;
  app.step_frames(60);
  std::printf("townheist: ran %lld frames\n", static_cast<long long>(app.time().frame_count()));
  return 0;
}
