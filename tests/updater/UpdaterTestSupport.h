#pragma once
// Helpers of the update program's tests: pack bytes built by hand, scratch folders
// and snapshots of a folder tree for byte-for-byte comparisons.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "PUpdateInstall.h"

namespace updater_test
{
using Entry = std::pair<std::string, std::string>;

inline void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The chunked zlib form of data, as the format stores it.
inline std::string Chunked(const std::string& data)
{
    std::string out;
    PutU32(out, static_cast<uint32_t>((data.size() + 99999) / 100000));
    for (size_t start = 0; start < data.size(); start += 100000)
    {
        size_t length = std::min<size_t>(100000, data.size() - start);
        std::vector<Bytef> packed(compressBound(length));
        uLongf packedLength = packed.size();
        compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(data.data() + start), length);
        PutU32(out, static_cast<uint32_t>(length));
        PutU32(out, static_cast<uint32_t>(packedLength));
        out.append(reinterpret_cast<const char*>(packed.data()), packedLength);
    }
    return out;
}

// A pack whose entries hold the given stored bytes (already chunked when compressed).
inline std::string PackStored(const std::vector<Entry>& entries, bool compressed)
{
    std::string out = "SRES";
    PutU32(out, compressed ? 1 : 0);
    for (const Entry& entry : entries)
    {
        PutU32(out, static_cast<uint32_t>(entry.second.size()));
        out += entry.first;
        out += '\0';
        out += entry.second;
    }
    PutU32(out, 0xFFFFFFFF);
    return out;
}

inline std::string Pack(const std::vector<Entry>& entries, bool compressed)
{
    std::vector<Entry> stored;
    for (const Entry& entry : entries)
        stored.emplace_back(entry.first, compressed ? Chunked(entry.second) : entry.second);
    return PackStored(stored, compressed);
}

// Bytes that compress a little, different for every seed.
inline std::string Pattern(size_t length, unsigned seed)
{
    std::string text(length, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < length; i++)
    {
        state = state * 1103515245u + 12345u;
        text[i] = static_cast<char>((i % 7 == 0) ? (state >> 24) : ('a' + (i / 13 + seed) % 26));
    }
    return text;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

inline std::string ReadBytes(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string("<missing>");
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

inline bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The first backslash at or after from, as the system reads the text's characters (CharNextA):
// in a double-byte code page the second byte of a character may be 0x5C.
inline size_t FindSeparator(const std::string& text, size_t from)
{
    const char* start = text.c_str();
    for (const char* at = start; *at != 0; at = CharNextA(at))
    {
        if (*at == '\\' && (size_t)(at - start) >= from)
            return (size_t)(at - start);
    }
    return std::string::npos;
}

// Characters of code page 932 that a reader of single bytes splits or folds: their second
// byte is '\\' (0x5C), '|' (0x7C), '{' (0x7B) or an ASCII letter. Other code pages read
// each as two characters.
namespace cp932
{
inline const std::string hyo = "\x95\\";   // 表
inline const std::string so = "\x83\\";    // ソ
inline const std::string nou = "\x94\\";   // 能
inline const std::string juu = "\x8F\\";   // 十
inline const std::string yo = "\x97\\";    // 予
inline const std::string shin = "\x90\\";  // 申
inline const std::string chou = "\x93\\";  // 貼
inline const std::string kou = "\x8D\\";   // 構
inline const std::string po = "\x83|";      // ポ
inline const std::string hon = "\x96{";     // 本
// Two characters apart only by the letter case of their second byte.
inline const std::string a = "\x83" "A";    // ア
inline const std::string di = "\x83" "a";   // ヂ
inline const std::string daihyo = "\x91\xE3" + hyo;                // 代表
inline const std::string software = so + "\x83t\x83g";              // ソフト
inline const std::string pops = po + "\x83" "b" "\x83" "v" "\x83X";  // ポップス
inline const std::string yotei = yo + "\x92\xE8";                  // 予定

// Files of a program folder named with those characters: a name that ends in 0x5C (申),
// folders that end in it (代表, 十, 貼), and names and folders that a fold of every byte
// would make one (ア, ヂ). Their contents tell them apart.
inline std::vector<Entry> DoubleByteFiles()
{
    return {
        {hyo + ".dll", Pattern(3000, 11)},
        {software + "\\" + nou + ".txt", "software nou"},
        {daihyo + "\\" + yotei + ".txt", "daihyo yotei"},
        {daihyo + "\\" + juu + "\\" + shin, "daihyo juu shin"},
        {pops + ".txt", "pops"},
        {hon + ".ini", "hon"},
        {a + ".txt", "a: four"},
        {di + ".txt", "di: a longer text"},
        {a + "\\" + kou + ".txt", "folder a"},
        {di + "\\" + kou + ".txt", "folder d"},
        {chou + "\\" + kou + "\\" + hyo, "chou kou hyo"},
    };
}
}

// A new folder in the temporary folder, removed with everything in it afterwards.
class ScratchFolder
{
public:
    explicit ScratchFolder(const char* prefix = "melvora-upd-")
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static unsigned counter = 0;
        for (;;)
        {
            path = std::string(temp) + prefix + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(++counter) + "\\";
            if (CreateDirectoryA(path.c_str(), nullptr))
                break;
        }
    }
    ~ScratchFolder() { PUpdateInstall::RemoveTree(path.c_str()); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes a file below the folder, creating its sub-folders.
    bool Put(const std::string& name, const std::string& bytes) const
    {
        std::string full = path + name;
        for (size_t at = FindSeparator(full, path.size()); at != std::string::npos; at = FindSeparator(full, at + 1))
            CreateDirectoryA(full.substr(0, at).c_str(), nullptr);
        return WriteBytes(full, bytes);
    }
    std::string Get(const std::string& name) const { return ReadBytes(path + name); }

    std::string path;
};

// Every file below a folder by relative path, with its bytes; folders as "name\".
inline void Snapshot(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>* out)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
    {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            (*out)[prefix + name + "\\"] = "";
            Snapshot(folder + name + "\\", prefix + name + "\\", out);
        }
        else
        {
            (*out)[prefix + name] = ReadBytes(folder + name);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

inline std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    Snapshot(folder, "", &files);
    return files;
}
}
