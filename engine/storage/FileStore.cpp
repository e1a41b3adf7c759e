/*
 * Holds the name checks, read helpers and write bookkeeping that stores share, while the storage
 * itself is reached through virtual methods. An implementation calls CheckFileName or CheckAppend
 * before it touches a file, and Succeed once a write is complete. ReadLines builds on the logging
 * ReadText, which in turn wraps the virtual one.
 */
#include "engine/storage/FileStore.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::string_view CorruptSuffix = ".corrupt";
}  // namespace

bool FileStore::IsValidFileName(std::string_view fileName) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..", while "a.b"
    // passes.
    return !fileName.empty() && fileName != "." && fileName.find('/') == std::string_view::npos &&
           fileName.find('\\') == std::string_view::npos &&
           fileName.find('\0') == std::string_view::npos &&
           fileName.find("..") == std::string_view::npos;
}

FileStore::AppendCheck FileStore::CheckAppend(std::string_view fileName,
                                              std::string_view lines) const {
    if (!CheckFileName(fileName, "save")) {
        return AppendCheck::Refused;
    }
    // This must come before the look at the last character, since back() on an empty view is
    // undefined.
    if (lines.empty()) {
        return AppendCheck::NothingToAdd;
    }
    if (lines.back() != '\n') {
        GetLog().Error(fmt::format("Cannot add to {}: the text does not end in a line break",
                                   PathOf(fileName).string()));
        return AppendCheck::Refused;
    }
    return AppendCheck::Write;
}

bool FileStore::CheckFileName(std::string_view fileName, std::string_view action) const {
    if (IsValidFileName(fileName)) {
        return true;
    }
    _log.Error(fmt::format("Cannot {} '{}': a stored file name must be a plain name inside {}",
                           action, fileName, Place()));
    return false;
}

void FileStore::Succeed(std::string_view fileName) {
    // Counted before the listeners run, so one that asks for SuccessfulWriteCount sees this write
    // included.
    ++_successfulWrites;
    for (const WriteListener& listener : _writeListeners) {
        listener(fileName);
    }
}

std::optional<std::string> FileStore::ReadText(std::string_view fileName) const {
    std::string problem;
    std::optional<std::string> text = ReadText(fileName, problem);
    if (!problem.empty()) {
        _log.Error(fmt::format("Cannot read {}: {}", PathOf(fileName).string(), problem));
    }
    return text;
}

std::optional<std::vector<std::string>> FileStore::ReadLines(std::string_view fileName) const {
    std::optional<std::string> text = ReadText(fileName);
    if (!text) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string_view rest = *text;
    // Only text up to a line break is taken: "a\nb\nc" gives "a" and "b", and "c" is dropped. An
    // empty file gives an empty list, not nullopt.
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return lines;
}

std::string FileStore::AsideName(std::string_view fileName, int number) {
    // The first copy keeps the plain suffix that people and tools already look for.
    if (number <= 1) {
        return fmt::format("{}{}", fileName, CorruptSuffix);
    }
    // The second copy of "save.txt" becomes "save.txt.corrupt.2"; no name ends in ".corrupt.1".
    return fmt::format("{}{}.{}", fileName, CorruptSuffix, number);
}

}  // namespace engine
