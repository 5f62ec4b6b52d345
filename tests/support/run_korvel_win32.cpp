// Runs of the programs on Windows: CreateProcess with the output going to
// files, the environment set around the start (the child takes a copy).
#include <gtest/gtest.h>

#include <map>

#include "core/file_system.h"
#include "platform/win32/windows_api.h"
#include "support/run_korvel.h"

namespace korvel::test {

namespace {

// The handles of the runs still to be awaited, by process id: the exit
// status can only be read through the handle.
std::map<int, HANDLE> running;

// One argument as the C runtime's splitting gives it back: quoted when it
// is empty or holds blanks or quotes, the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

HANDLE output_file(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(wide_text(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Sets the variables for the length of a start.
class environment_for_start {
public:
    explicit environment_for_start(const std::vector<std::pair<std::string, std::string>>& values) {
        for (const auto& [name, value] : values) {
            const std::string old = environment_value(name.c_str());
            saved.emplace_back(name, old);
            SetEnvironmentVariableW(wide_text(name).c_str(), wide_text(value).c_str());
        }
    }
    ~environment_for_start() {
        for (const auto& [name, old] : saved)
            SetEnvironmentVariableW(wide_text(name).c_str(), old.empty() ? nullptr : wide_text(old).c_str());
    }

private:
    std::vector<std::pair<std::string, std::string>> saved;
};

}  // namespace

korvel_process start_program(std::string binary, const std::vector<std::string>& args, const std::string& home,
                             const std::vector<std::pair<std::string, std::string>>& environment, run_limits) {
    korvel_process run{-1, home + "/korvel-output.txt", home + "/korvel-errors.txt", args};
    std::vector<std::pair<std::string, std::string>> values = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"}};
    values.insert(values.end(), environment.begin(), environment.end());
    const environment_for_start set(values);

    std::wstring line = quoted(wide_text(binary));
    for (const std::string& arg : args) line += L" " + quoted(wide_text(arg));
    const HANDLE out = output_file(run.output_file);
    const HANDLE err = output_file(run.error_file);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(wide_text(binary).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        CloseHandle(process.hThread);
        run.pid = int(process.dwProcessId);
        running[run.pid] = process.hProcess;
    } else {
        ADD_FAILURE() << binary << " cannot be started: error " << GetLastError();
    }
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    return run;
}

run_result wait_korvel(const korvel_process& run, std::optional<std::chrono::milliseconds> limit) {
    run_result result;
    bool stopped = false;
    if (const auto found = running.find(run.pid); found != running.end()) {
        const HANDLE process = found->second;
        running.erase(found);
        const DWORD ms = limit ? DWORD(limit->count()) : DWORD(RUN_LIMIT_SECONDS * 1000);
        if (WaitForSingleObject(process, ms) != WAIT_OBJECT_0) {
            TerminateProcess(process, DWORD(-1));
            WaitForSingleObject(process, INFINITE);
            stopped = true;
        }
        DWORD code = 0;
        if (!stopped && GetExitCodeProcess(process, &code)) result.status = int(code & 0xFF);
        CloseHandle(process);
    }
    collect_output(run, stopped, limit, result);
    return result;
}

void kill_korvel(const korvel_process& run) {
    if (const auto found = running.find(run.pid); found != running.end()) TerminateProcess(found->second, DWORD(-1));
}

// Windows has no device that refuses every write.
bool full_device_present() { return false; }

}  // namespace korvel::test
