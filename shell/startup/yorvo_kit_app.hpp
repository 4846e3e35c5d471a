#pragma once
// The publisher kit's start-up hook: before the first scene loads it starts the kit with a default
// configuration that carries only the application key, a setting of the build.

class YorvoKitApp {
 public:
  static void init();
};
