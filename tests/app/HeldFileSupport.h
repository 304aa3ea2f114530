#pragma once
// A file held open without sharing by a second process, as sync tools, editors and virus
// scanners hold files: the update road's stand-in main program (fake_main.exe, beside this
// test program) in its /LOCK mode, which logs "lock" once it holds the file and lets it go
// when a file named like its log with ".release" appended appears.
#include <windows.h>

#include <string>

#include "../TestTime.h"
#include "LibraryTestSupport.h"

namespace library_test
{
class HeldFile
{
public:
    // Starts the holder on path and waits until it holds the file (Held tells).
    explicit HeldFile(const std::string& path)
    {
        char temp[MAX_PATH], self[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int count = 0;
        m_log = std::string(temp) + "melvora-held-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++count) + ".log";
        DeleteFileA(m_log.c_str());
        DeleteFileA((m_log + ".release").c_str());
        const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string program(self, length);
        program = program.substr(0, program.find_last_of('\\') + 1) + "fake_main.exe";
        // A minute at most, should this program end before it lets the file go.
        std::string command = "\"" + program + "\" /LOCK \"" + path + "\" 60000";
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        SetEnvironmentVariableA("MELVORA_ROAD_LOG", m_log.c_str());
        const bool started = CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                            nullptr, &startup, &m_process) != 0;
        SetEnvironmentVariableA("MELVORA_ROAD_LOG", nullptr);
        if (!started)
            return;
        CloseHandle(m_process.hThread);
        m_process.hThread = nullptr;
        for (DWORD waited = 0; waited < ScaledWait(20000); waited += 20)
        {
            const std::string log = Log();
            if (log.find("lock") != std::string::npos)
            {
                m_held = log.compare(0, 5, "lock ") == 0;
                return;
            }
            Sleep(20);
        }
    }
    ~HeldFile()
    {
        Release();
        DeleteFileA(m_log.c_str());
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Whether the second process holds the file.
    bool Held() const { return m_held; }
    // Lets the file go; true once the holder has closed it and ended.
    bool Release()
    {
        if (!m_process.hProcess)
            return !m_held;
        HANDLE release = CreateFileA((m_log + ".release").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (release != INVALID_HANDLE_VALUE)
            CloseHandle(release);
        const bool ended = WaitForSingleObject(m_process.hProcess, ScaledWait(20000)) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hProcess);
        m_process.hProcess = nullptr;
        DeleteFileA((m_log + ".release").c_str());
        m_held = false;
        return ended && Log().find("unlock") != std::string::npos;
    }

private:
    std::string Log() const { return ReadAll(m_log); }

    std::string m_log;
    PROCESS_INFORMATION m_process = {};
    bool m_held = false;
};
} // namespace library_test
