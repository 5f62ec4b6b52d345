/*
 * Runs the packer once, in the constructor, and keeps its status and report for the test to check
 * before it uses the folder's files.
 */
#include "support/v3_folder.h"

#include <fstream>
#include <iterator>

namespace korvel::test {

v3_folder::v3_folder(const game_folder& v2, pack::pack_options options) {
    options.input = v2.path();
    options.output = path_;
    status_ = pack::pack_game(options, report_);
}

// A file that cannot be opened reads as empty bytes, without an error.
bytes v3_folder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
}

void v3_folder::write(const std::string& name, const bytes& data) const {
    std::ofstream(file(name), std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                       std::streamsize(data.size()));
}

}  // namespace korvel::test
