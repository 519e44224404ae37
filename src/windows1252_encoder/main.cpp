// windows1252_encoder.exe PATH
//
// Rewrites the UTF-8 CSV file at PATH in Windows-1252, for Excel, which reads the
// accented letters right from that encoding. The new text goes to a temporary
// file beside the original, which then replaces it in one step: a reader never
// meets half a file. A character without a Windows-1252 form becomes "?".
// A file that cannot be read, that is not UTF-8, or that cannot be replaced is
// left as it is; the program then says why on standard error and ends with a
// non-zero code.
//
// Exit codes: 0 converted, 1 the file is left as it is, 2 not called with one
// path, 3 converted with characters replaced by "?": their count is then the one
// line on standard output ("replaced N").
//
// Windows only, no Qt: the path arrives in UTF-16 (wmain), so that blanks and
// accents in it come through whatever the code page.

#include "windows1252.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kConverted = 0;
constexpr int kLeftAsItIs = 1;
constexpr int kUsage = 2;
constexpr int kConvertedWithReplacements = 3;

constexpr auto kUsageText =
    "takes the path of one UTF-8 CSV file, which it rewrites in Windows-1252; a character without a"
    " Windows-1252 form becomes \"?\". Ends with 0 when converted, 3 when converted with characters"
    " replaced (\"replaced N\" on standard output), 1 when the file is left as it is, 2 when not"
    " called with one path";

std::string utf8Of(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr,
                            nullptr);
    return bytes;
}

std::string systemMessage(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                        reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return "error " + std::to_string(error) + (text.empty() ? "" : " (" + utf8Of(text) + ")");
}

// One line on standard error, in UTF-8: "windows1252_encoder: PATH: WHAT".
void complain(const std::wstring &path, const std::string &what)
{
    std::string line = "windows1252_encoder: ";
    if (!path.empty())
        line += utf8Of(path) + ": ";
    line += what + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

class Handle
{
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool valid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_h; }
    bool close()
    {
        const bool closed = !valid() || CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_h;
};

bool readWhole(const std::wstring &path, std::string &bytes, DWORD &error)
{
    // Others may read it meanwhile, nobody may write it.
    Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = GetLastError();
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) {
        error = GetLastError();
        return false;
    }
    if (size.QuadPart > 0x7FFFFFFF) {
        error = ERROR_FILE_TOO_LARGE;
        return false;
    }
    bytes.resize(size_t(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, DWORD(bytes.size() - done), &got, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (got == 0)
            break;
        done += got;
    }
    if (done != bytes.size()) {
        error = ERROR_HANDLE_EOF;
        return false;
    }
    return true;
}

// Creates a file of a new name beside `path` and writes `bytes` to it.
bool writeBeside(const std::wstring &path, const std::string &bytes, std::wstring &written, DWORD &error)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        written = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt)
            + L".tmp";
        Handle file(CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return false;
        }
        size_t done = 0;
        bool ok = true;
        while (ok && done < bytes.size()) {
            DWORD put = 0;
            ok = WriteFile(file.get(), bytes.data() + done, DWORD(bytes.size() - done), &put, nullptr)
                && put > 0;
            done += put;
        }
        ok = ok && FlushFileBuffers(file.get());
        if (!ok)
            error = GetLastError();
        if (!file.close() && ok) {
            error = GetLastError();
            ok = false;
        }
        if (!ok)
            DeleteFileW(written.c_str());
        return ok;
    }
    return false;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2 || argv[1][0] == L'\0') {
        complain({}, kUsageText);
        return kUsage;
    }
    const std::wstring path = argv[1];

    std::string text;
    DWORD error = 0;
    if (!readWhole(path, text, error)) {
        complain(path, "cannot be read, " + systemMessage(error) + "; left as it is");
        return kLeftAsItIs;
    }

    const windows1252::Conversion converted = windows1252::fromUtf8(text);
    if (!converted.ok) {
        complain(path, "is not UTF-8 text (byte " + std::to_string(converted.badOffset)
                           + "); left as it is");
        return kLeftAsItIs;
    }

    std::wstring temporary;
    if (!writeBeside(path, converted.bytes, temporary, error)) {
        complain(path, "no file can be written beside it, " + systemMessage(error) + "; left as it is");
        return kLeftAsItIs;
    }
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        DeleteFileW(temporary.c_str());
        complain(path, "cannot be replaced, " + systemMessage(error) + "; left as it is");
        return kLeftAsItIs;
    }
    if (converted.replaced == 0)
        return kConverted;
    const std::string count = "replaced " + std::to_string(converted.replaced) + "\n";
    std::fwrite(count.data(), 1, count.size(), stdout);
    std::fflush(stdout);
    return kConvertedWithReplacements;
}
