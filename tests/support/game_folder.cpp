/*
 * Builds a small game folder on disk and keeps it in step with what is held in memory. Volumes and
 * directories live in maps; adding a resource changes both and then rewrites the two files whole,
 * so the folder is complete after each call. The calls return the folder itself and can be
 * chained.
 */
#include "support/game_folder.h"


#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/game_state.h"
#include "resources/resource_loader.h"

namespace korvel::test {

namespace {

const std::map<int, std::string> DIRECTORY_NAMES = {
    {RES_LOGIC, "logdir"},
    {RES_SOUND, "snddir"},
    {RES_VIEW, "viewdir"},
    {RES_PICTURE, "picdir"},
};

}  // namespace

game_folder::game_folder(name_case names) : names_(names) {
    for (const auto& entry : DIRECTORY_NAMES) write_directory(entry.first);
}

std::string game_folder::file(const std::string& name) const { return path_ + "/" + name; }

std::string game_folder::game_name(const std::string& name) const {
    std::string out = name;
    // The cast to unsigned char matters, as toupper is undefined for negative values.
    if (names_ == name_case::upper)
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

game_folder& game_folder::add_file(const std::string& name, const bytes& data) {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // A file that could not be opened is caught here too, since writing to a failed stream leaves
    // it failed.
    if (!out) throw std::runtime_error("cannot write " + file(name));
    return *this;
}

game_folder& game_folder::remove_file(const std::string& name) {
    // Removing a file that does not exist is no error.
    std::filesystem::remove(file(name));
    return *this;
}

game_folder& game_folder::add_resource(int type, int number, const bytes& data, int volume) {
    // The first use of a volume number creates it empty.
    bytes& vol = volumes_[volume];
    directories_[type][number] = make::append_to_volume(vol, volume, data);
    add_file(game_name("vol." + std::to_string(volume)), vol);
    write_directory(type);
    return *this;
}

void game_folder::write_directory(int type) {
    // A type without a directory name makes at() throw.
    add_file(game_name(DIRECTORY_NAMES.at(type)), make::encode_directory(directories_[type]));
}

game_folder& game_folder::add_words(const word_list& words) {
    return add_file(game_name("words.tok"), encode_words(words));
}

game_folder& game_folder::add_objects(const item_list& items, object_file_options options) {
    return add_file(game_name("object"), encode_objects(items, options));
}

}  // namespace korvel::test
