// Process entry; replaced by the option parser and backend start-up.
#include <cstdio>
int main() {
  std::puts("zorby: platform not built yet");
  return 0;
}
