/*
 * Builds zip archives through libzip, from members held in memory or from the files of a folder on
 * disk. The folder variant reads its files into a member list and passes it to the in-memory
 * writer, which does all the libzip work. Failures there are both added to the running test and
 * returned as false.
 */
#include "support/zip_file.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace korvel::test {

bool write_zip(const std::string& path, const std::vector<zip_member>& members) {
    int error = 0;
    // ZIP_TRUNCATE drops the contents of an archive already at path, so no old members mix with
    // the new ones.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        ADD_FAILURE() << path << ": libzip cannot create it (" << error << ")";
        return false;
    }
    bool ok = true;
    for (const zip_member& m : members) {
        if (m.name.ends_with('/')) {
            ok = ok && zip_dir_add(zip, m.name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        // libzip copies the bytes only when the archive is closed; the
        // member's own vector lives until then.
        zip_source_t* source = zip_source_buffer(zip, m.data.data(), m.data.size(), 0);
        const zip_int64_t index = source ? zip_file_add(zip, m.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failed add it must
            // be freed here.
            if (source) zip_source_free(source);
            ok = false;
            continue;
        }
        if (m.stored) ok = ok && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0;
        if (m.encrypted) ok = ok && zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_AES_256, "secret") == 0;
    }
    // Must come before zip_close, which frees the handle when it succeeds.
    if (!ok) ADD_FAILURE() << path << ": " << zip_strerror(zip);
    if (zip_close(zip) != 0) {
        ADD_FAILURE() << path << ": " << zip_strerror(zip);
        // A failed close leaves the handle open; discarding frees it without writing.
        zip_discard(zip);
        return false;
    }
    return ok;
}

bool zip_folder(const std::string& folder, const std::string& path, const zip_folder_options& options) {
    std::vector<zip_member> members;
    if (!options.folder.empty()) members.push_back({options.folder + "/", {}});
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::string name = entry.path().filename().string();
        if (options.lower_case) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        std::ifstream in(entry.path(), std::ios::binary);
        // Only the file's name is lowered: folder "Quest" and LOGDIR with lower_case give
        // "Quest/logdir".
        members.push_back({(options.folder.empty() ? "" : options.folder + "/") + name,
                           {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                           false,
                           options.stored});
    }
    return write_zip(path, members);
}

}  // namespace korvel::test
