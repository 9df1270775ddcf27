// The documentation's screenshot of the connected client: the real binary
// runs docs/scripts/connected.txt against ngircd on loopback.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "doc_shot.h"
#include "e2e/child_process.h"
#include "e2e/ngircd_fixture.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "storage/config.h"

namespace {

namespace fs = std::filesystem;

// Starts the real client as a child process against a local ngircd and turns the picture it leaves
// behind into the documentation's image. The test first writes the client's settings and server
// list under a temporary home, since the child shares only what is on disk. The helper then
// switches the working directory, which the child inherits, so relative output lands in the
// temporary folder, and restores it once the child has ended.
int RunIn(std::vector<std::string> args, const fs::path& folder) {
  const fs::path here = fs::current_path();
  fs::current_path(folder);
  e2e::Process p(std::move(args));
  const int status = p.Wait(30000);
  fs::current_path(here);
  return status;
}

TEST(DocScreenshot, ConnectedClient) {
  e2e::Ngircd ircd;
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  // The process id keeps simultaneous runs out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("zorby_shot_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string home = (dir / "home").string();
  // The user's fields as the options dialog saves them (the first start's
  // data lengths are longer than the login reads).
  platform::SetHomeDir(home);
  platform::ReloadRegistryForTests();
  RegTworzKlucz();
  RegZapiszMsg(u"nick", u"alice", 120);
  RegZapiszMsg(u"email", u"alice@example.org", 240);
  RegZapiszMsg(u"fullname", u"Alice Zorby", 500);
  RegZapiszLONG(u"splashscr", 0);
  RegZapiszLONG(u"server", 0);
  RegZapiszLONG(u"tstamps", 0);
  // The temporary stream closes at the end of this statement, so the list is fully written before
  // the client starts.
  std::ofstream(dir / "home" / "data" / "servers.txt", std::ios::binary)
      << "Local\t127.0.0.1\t" << ircd.port() << "\t\r\n";
  const std::string script = std::string(ZORBY_SOURCE_DIR) + "/docs/scripts/connected.txt";
  ASSERT_EQ(RunIn({ZORBY_BINARY, "--home", home, "--script", script}, dir), 0);

  EXPECT_NE(ircd.Output().find("alice"), std::string::npos) << ircd.Output();
  // libpng wants the struct zeroed and its version set before reading; beginning the read parses
  // only the header, enough for the size, so the free releases the unfinished read.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "connected.png").c_str())) << image.message;
  EXPECT_EQ(image.width, 240u);
  EXPECT_EQ(image.height, 320u);
  png_image_free(&image);
  fs::copy_file(dir / "connected.png", DocShotPath("connected.png"), fs::copy_options::overwrite_existing);
  fs::remove_all(dir);
}

}  // namespace
