#pragma once
// A file held open without sharing by a second process, as sync tools, editors and virus
// scanners hold one: the update road's stand-in main program (/LOCK), started by the test.
// It holds the file until Release (or the object's end) and then ends; Holding tells whether
// it took the file. The test program is built with FILE_HOLDER_EXE, the holder's path.
#include <windows.h>

#include <string>

#include "TestTime.h"
#include "core/SFileTestSupport.h"

class HeldFile
{
public:
    explicit HeldFile(const std::string& path) : m_log(path + ".holder.log"), m_release(m_log + ".release")
    {
        DeleteFileA(m_log.c_str());
        DeleteFileA(m_release.c_str());
        std::string program = FILE_HOLDER_EXE;
        for (char& c : program)
            if (c == '/')
                c = '\\';
        // The holder waits for the release file, however long the test takes to get there.
        std::string command = "\"" + program + "\" /LOCK \"" + path + "\" " + std::to_string(ScaledWait(120000));
        // The holder logs to the file its environment names; the child takes this process's.
        char previous[MAX_PATH] = {0};
        const DWORD had = GetEnvironmentVariableA("MELVORA_ROAD_LOG", previous, sizeof(previous));
        SetEnvironmentVariableA("MELVORA_ROAD_LOG", m_log.c_str());
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started = {};
        if (CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &started))
        {
            CloseHandle(started.hThread);
            m_process = started.hProcess;
        }
        SetEnvironmentVariableA("MELVORA_ROAD_LOG", had > 0 && had < sizeof(previous) ? previous : nullptr);
        // "lock" once the file is held, "nolock" when it could not be taken.
        const DWORD limit = ScaledWait(30000);
        for (DWORD waited = 0; m_process && waited < limit; waited += 20)
        {
            const std::string log = Log();
            if (log.find("lock") != std::string::npos)
            {
                m_holding = log.rfind("lock", 0) == 0;
                break;
            }
            if (WaitForSingleObject(m_process, 20) == WAIT_OBJECT_0)
                break;
        }
    }
    ~HeldFile()
    {
        Release();
        DeleteFileA(m_log.c_str());
        DeleteFileA(m_release.c_str());
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // The second process holds the file.
    bool Holding() const { return m_holding; }
    // Lets the file go: true when the holder has ended (and so closed the file).
    bool Release()
    {
        if (!m_process)
            return !m_holding;
        HANDLE release = CreateFileA(m_release.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (release != INVALID_HANDLE_VALUE)
            CloseHandle(release);
        const bool ended = WaitForSingleObject(m_process, ScaledWait(30000)) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(m_process, 1);
        CloseHandle(m_process);
        m_process = nullptr;
        m_holding = false;
        return ended;
    }

private:
    std::string Log() const { return file_test::ReadFileBytes(m_log); }

    std::string m_log;
    std::string m_release;
    HANDLE m_process = nullptr;
    bool m_holding = false;
};
