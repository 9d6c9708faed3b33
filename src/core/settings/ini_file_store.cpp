#include "settings/ini_file_store.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "settings/ini_encoding.h"
#include "settings/ini_text.h"
#include "text/utf.h"

namespace rinkabo {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::u16string& path) {
    return fs::u8path(ToUtf8(path));
}

enum class ReadOutcome { Read, Missing, Unreadable };

struct FileText {
    ReadOutcome outcome = ReadOutcome::Unreadable;
    std::string text;
};

// The settings file holds a few hundred bytes; anything past this is not a settings file, and
// reading it whole (or an endless device) would only cost memory. A write that would grow a file
// past it fails instead, so that the program never makes a file it cannot read again.
constexpr std::size_t kMaxIniFileBytes = 4 * 1024 * 1024;

// Stops reading, and fails, as soon as the file proves longer than kMaxIniFileBytes.
FileText ReadWholeFile(const fs::path& path) {
    FileText result;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        result.outcome = ReadOutcome::Missing;
        return result;
    }
    if (error || status.type() != fs::file_type::regular) return result;

    std::ifstream in(path, std::ios::binary);
    if (!in) return result;
    constexpr std::size_t kChunk = 16 * 1024;
    char chunk[kChunk];
    while (in) {
        in.read(chunk, kChunk);
        result.text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (result.text.size() > kMaxIniFileBytes) return result;
    }
    if (!in.eof()) return result;
    result.outcome = ReadOutcome::Read;
    return result;
}

// As many links in a row as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

// The file that `path` names once symbolic links are followed, so that a write replaces the
// file a link leads to and leaves the link itself in place. The last link may lead nowhere: its
// target is then created, as opening the link for writing would. Empty for a loop.
std::optional<fs::path> FollowLinks(fs::path path) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::error_code error;
        if (fs::symlink_status(path, error).type() != fs::file_type::symlink) return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// A fresh name beside the target, so the temporary file lands on the same file system and the
// rename stays a plain replacement.
std::optional<fs::path> UnusedTemporaryPath(const fs::path& target) {
    std::random_device seed;
    std::mt19937_64 generator(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path candidate = target;
        candidate += ".tmp" + std::to_string(generator() % 1000000000u);
        std::error_code error;
        if (fs::symlink_status(candidate, error).type() == fs::file_type::not_found) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool WriteWholeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

// Writes the new text beside the target and renames it over the target, so the old file stays
// whole until the new one is complete. The file keeps its permissions.
bool ReplaceFile(const fs::path& target, const std::string& text, bool targetExists) {
    const std::optional<fs::path> temporary = UnusedTemporaryPath(target);
    if (!temporary) return false;
    std::error_code error;
    if (!WriteWholeFile(*temporary, text)) {
        fs::remove(*temporary, error);
        return false;
    }
    if (targetExists) {
        const fs::perms permissions = fs::status(target, error).permissions();
        if (!error) fs::permissions(*temporary, permissions, error);
    }
    fs::rename(*temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(*temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::int32_t IniFileStore::ReadIniInt(const std::u16string& section, const std::u16string& key,
                                      std::int32_t defaultValue, const std::u16string& path) {
    try {
        const FileText file = ReadWholeFile(PathOf(path));
        if (file.outcome != ReadOutcome::Read) return defaultValue;
        return IniReadInt(DecodeIniFile(file.text).text, ToUtf8(section), ToUtf8(key),
                          defaultValue);
    } catch (const std::exception&) {  // out of memory; nothing may escape to the caller
        return defaultValue;
    }
}

std::int32_t IniFileStore::WriteIniString(const std::u16string& section, const std::u16string& key,
                                          const std::u16string& value, const std::u16string& path) {
    try {
        if (!PathOf(path).has_filename()) return 0;
        const std::optional<fs::path> resolved = FollowLinks(PathOf(path));
        if (!resolved) return 0;
        const fs::path& target = *resolved;
        // A file that cannot be read in full is not replaced: its content would be lost.
        const FileText file = ReadWholeFile(target);
        if (file.outcome == ReadOutcome::Unreadable) return 0;
        // Nor is one whose text cannot be converted back to the bytes it holds.
        const DecodedIniFile decoded = DecodeIniFile(file.text);
        if (!decoded.lossless) return 0;
        const std::string newText =
            IniWriteString(decoded.text, ToUtf8(section), ToUtf8(key), ToUtf8(value));
        const bool exists = file.outcome == ReadOutcome::Read;
        if (exists && newText == decoded.text) return 1;
        const std::string newBytes = EncodeIniFile(decoded.encoding, newText);
        if (newBytes.size() > kMaxIniFileBytes) return 0;
        // The rename would replace a file that may not be written to; refuse as a direct write
        // would.
        if (exists && !std::ofstream(target, std::ios::binary | std::ios::app)) return 0;
        return ReplaceFile(target, newBytes, exists) ? 1 : 0;
    } catch (const std::exception&) {  // out of memory, or no source of random names
        return 0;
    }
}

}  // namespace rinkabo
