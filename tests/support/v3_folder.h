// Version 3 game folders for tests: a version 2 test folder (game_folder.h)
// written over by agi-pack's packer into a fresh temporary folder.
//
//   korvel::test::game_folder v2;
//   v2.add_resource(korvel::RES_LOGIC, 0, korvel::assemble_logic("return"));
//   korvel::test::v3_folder game(v2, {.prefix = "abc"});
//   korvel::state.game_dir = game.path();
#pragma once

#include <string>

#include "pack.h"
#include "support/game_folder.h"
#include "support/temp_dir.h"

namespace korvel::test {

class v3_folder {
public:
    // options.input and options.output are filled in.
    explicit v3_folder(const game_folder& v2, pack::pack_options options = {});

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The packer's status (0 when the folder was written) and its report.
    int status() const { return status_; }
    const pack::pack_report& report() const { return report_; }

    bytes read(const std::string& name) const;
    void write(const std::string& name, const bytes& data) const;

private:
    temp_dir dir_;
    std::string path_ = dir_.str() + "/game";
    pack::pack_report report_;
    int status_ = -1;
};

}  // namespace korvel::test
