#include "support/ScreenCapture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

ScreenCapture::ScreenCapture(const PrivateDisplay& display, const std::string& pngPath) {
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path());
    const std::string rgb = pngPath + ".rgb";
    display.run("import -window root " + pngPath);
    std::istringstream size(commandOutput("identify -format '%w %h' " + pngPath));
    size >> width >> height;
    commandOutput("convert " + pngPath + " -depth 8 rgb:" + rgb);
    std::ifstream in(rgb, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(rgb);
}
