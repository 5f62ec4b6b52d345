/*
 * Runs the shell's folder browser until the player picks a folder with words.tok or cancels. The
 * start folder comes from the registry or from the caller, and browse_callback receives it by
 * pointer, selects it, and then turns OK on or off as the selection moves. The answer is checked
 * once more after the browser closes, then stored in the registry. Paths are UTF-16 inside and
 * UTF-8 for the caller.
 */
#include "platform/win32/win32_chooser.h"

#include <string>

#include "core/log.h"
#include "core/run_end.h"
#include "core/status.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/windows_api.h"

// The shell headers need windows.h first.
#include <objbase.h>
#include <shlobj.h>

namespace korvel {

namespace {

// The casts between char16_t and wchar_t strings rely on both having the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr wchar_t VANDREL_KEY[] = L"SOFTWARE\\Vandrel";
constexpr wchar_t LAST_FOLDER[] = L"LastFolder";

// The pointer belongs to text and is good only as long as text lives unchanged; a temporary lasts
// to the end of the full call.
const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

void debug_line(const char* text) {
    OutputDebugStringA(text);
    console_print("%s\n", text);
}

// A file (not a folder) named words.tok, in any case, inside folder.
bool has_words_tok(const std::u16string& folder) {
    std::u16string prefix = folder;
    if (!prefix.empty() && prefix.back() != u'\\' && prefix.back() != u'/') prefix += u'\\';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(prefix + u"words.tok"), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool file = false;
    // A match that is a folder, or whose attributes cannot be read, is passed over; the first
    // plain file ends the search.
    do {
        const std::u16string path = prefix + reinterpret_cast<const char16_t*>(found.cFileName);
        const DWORD attributes = GetFileAttributesW(wide(path));
        file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    } while (!file && FindNextFileW(search, &found));
    FindClose(search);
    return file;
}

std::u16string read_last_folder() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, VANDREL_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    char16_t buffer[LAST_FOLDER_CHARS] = {};
    DWORD type = 0;
    // Counted in bytes, not characters: the buffer's size going in, the value's size coming out.
    DWORD bytes = sizeof buffer;
    // The result is kept rather than tested at once, so the key is closed on every path.
    const LONG read = RegQueryValueExW(key, LAST_FOLDER, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    if (RegCloseKey(key) != ERROR_SUCCESS) debug_line("winmain: open_file(): RegCloseKey != ERROR_SUCESS");
    // A value too long for a path the browser gives (ERROR_MORE_DATA) is
    // not one this program wrote: it is ignored like a missing one.
    if (read != ERROR_SUCCESS) {
        if (read != ERROR_FILE_NOT_FOUND)
            debug_line("winmain: BrowseCallbackProc(): RegQueryValueEx != ERROR_SUCESS");
        return {};
    }
    // A value of another type counts as no folder stored.
    if (type != REG_SZ) return {};
    // The registry does not promise a terminating zero, so the text is taken by its byte count and
    // the buffer's capacity.
    return registry_text(buffer, LAST_FOLDER_CHARS, bytes);
}

void store_last_folder(const std::u16string& folder) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, VANDREL_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        debug_line("winmain: open_file(): RegCreateKeyEx != ERROR_SUCESS");
        return;
    }
    const std::vector<char16_t> value = last_folder_value(folder);
    // The size is in bytes, hence two for each char16_t of the value.
    if (RegSetValueExW(key, LAST_FOLDER, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                       DWORD(value.size() * sizeof(char16_t))) != ERROR_SUCCESS)
        debug_line("winmain: open_file(): RegSetValueEx != ERROR_SUCESS");
    if (RegCloseKey(key) != ERROR_SUCCESS) debug_line("winmain: open_file(): RegCloseKey != ERROR_SUCESS");
}

// Gives an empty string for no item and for one without a file system path, such as a virtual
// shell folder.
std::u16string item_path(LPCITEMIDLIST item) {
    wchar_t path[MAX_PATH] = {};
    if (!item || !SHGetPathFromIDListW(item, path)) return {};
    path[MAX_PATH - 1] = L'\0';
    return reinterpret_cast<const char16_t*>(path);
}

bool is_folder(const std::u16string& path) {
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide(path));
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
    // before that bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// data: the folder to start at.
int CALLBACK browse_callback(HWND browser, UINT message, LPARAM lparam, LPARAM data) {
    switch (message) {
    case BFFM_INITIALIZED: {
        // OK waits for a folder with a game; a start folder that is gone
        // selects nothing.
        SendMessageW(browser, BFFM_ENABLEOK, 0, FALSE);
        // data is the address of start in run_win32_folder_chooser, which stays alive while the
        // browser is open.
        const auto& start = *reinterpret_cast<const std::u16string*>(data);
        // TRUE says that the selection is given as a path string rather than an item list.
        if (is_folder(start)) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(wide(start)));
        break;
    }
    case BFFM_SELCHANGED: {
        const std::u16string path = item_path(reinterpret_cast<LPCITEMIDLIST>(lparam));
        if (path.empty()) break;
        const bool game = has_words_tok(path);
        SendMessageW(browser, BFFM_ENABLEOK, 0, game ? TRUE : FALSE);
        // Only a folder with a game changes the status line, so it keeps showing the last one
        // found while others are selected.
        if (game) SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(wide(path)));
        break;
    }
    default: break;
    }
    return 0;
}

}  // namespace

std::string run_win32_folder_chooser(const std::string& offered) {
    IMalloc* allocator = nullptr;
    // This allocator frees the item lists the browser returns.
    if (FAILED(SHGetMalloc(&allocator)) || !allocator) {
        debug_line("open_file(): SHGetMalloc failed");
        end_run(STATUS_NO_CHOOSER);
    }
    // The result is kept because only a successful call, S_FALSE included, may be paired with
    // CoUninitialize.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::u16string start = read_last_folder();
    // The first time, or when the folder chosen last is gone: the demo game.
    if (!is_folder(start)) start = utf8_to_utf16(offered);
    std::u16string chosen;
    for (;;) {
        // The browser requires MAX_PATH characters here but writes only the folder's display name;
        // the full path comes from the returned item.
        wchar_t name[MAX_PATH] = {};
        BROWSEINFOW browse{};
        browse.pszDisplayName = name;
        browse.lpszTitle = L"Select AGI game folder:";
        browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        browse.lpfn = browse_callback;
        browse.lParam = reinterpret_cast<LPARAM>(&start);
        const LPITEMIDLIST item = SHBrowseForFolderW(&browse);
        // No item means a cancel, and chosen stays empty.
        if (!item) break;
        const std::u16string path = item_path(item);
        allocator->Free(item);
        if (!path.empty() && has_words_tok(path)) {
            chosen = path;
            break;
        }
        // Enter can answer for the OK button while it is disabled: a folder
        // without a game is not an answer, the browser opens again there.
        start = path;
    }
    // An empty answer is stored too, so a cancel replaces the folder remembered before.
    store_last_folder(chosen);
    allocator->Release();
    if (SUCCEEDED(com)) CoUninitialize();
    return utf16_to_utf8(chosen);
}

}  // namespace korvel
